/*
 * Supplies the type names of the button and text styles and one shared default of each, built on
 * first use.
 */
#include "Styling/SlateTypes.h"

const FName FButtonStyle::TypeName(TEXT("FButtonStyle"));
const FName FTextBlockStyle::TypeName(TEXT("FTextBlockStyle"));

const FButtonStyle& FButtonStyle::GetDefault()
{
	static const FButtonStyle Default;
	return Default;
}

const FTextBlockStyle& FTextBlockStyle::GetDefault()
{
	static const FTextBlockStyle Default;
	return Default;
}
