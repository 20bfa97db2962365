/*
 * Defines the shared visibility constants, each wrapping one enum value, and turns a visibility
 * into its name for display.
 */
#include "Layout/Visibility.h"

const EVisibility EVisibility::Visible(EVisibility::VIS_Visible);
const EVisibility EVisibility::Collapsed(EVisibility::VIS_Collapsed);
const EVisibility EVisibility::Hidden(EVisibility::VIS_Hidden);
const EVisibility EVisibility::HitTestInvisible(EVisibility::VIS_HitTestInvisible);
const EVisibility EVisibility::SelfHitTestInvisible(EVisibility::VIS_SelfHitTestInvisible);
const EVisibility EVisibility::All(EVisibility::VIS_All);

FString EVisibility::ToString() const
{
	switch (Value)
	{
	case VIS_Visible:
		return TEXT("Visible");
	case VIS_Collapsed:
		return TEXT("Collapsed");
	case VIS_Hidden:
		return TEXT("Hidden");
	case VIS_HitTestInvisible:
		return TEXT("HitTestInvisible");
	case VIS_SelfHitTestInvisible:
		return TEXT("SelfHitTestInvisible");
	case VIS_All:
		return TEXT("All");
	}
	// Reached only when the value matches none of the cases, so the caller still gets printable
	// text.
	return TEXT("Unknown");
}
