/*
 * Makes a function name from text, keeping only what follows the last colon.
 */
#include "UObject/ScriptDelegates.h"

FName UE::CoreUObject::Private::FunctionNameFromText(const TCHAR* Text)
{
	FString Name(Text);
	int32 Colon = INDEX_NONE;
	if (Name.FindLastChar(TEXT(':'), Colon))
	{
		Name = Name.Mid(Colon + 1);
	}
	Name.TrimStartAndEndInline();
	return FName(*Name);
}
