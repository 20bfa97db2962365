// Refused: .STextEntryBase. does not name a type
// A text box is a border holding its text; the engine has no common text-entry base for its boxes.
#include "CoreMinimal.h"
#include "Widgets/Input/SEditableTextBox.h"

FText ReadEntry(const STextEntryBase& Entry)
{
	return Entry.GetText();
}
