/*
 * Appends text as a quoted JSON string, using short escapes where JSON has them.
 */
#include "Serialization/JsonWriter.h"

void AppendEscapeJsonString(FString& AppendTo, const FString& Text)
{
	AppendTo.AppendChar(TEXT('"'));
	for (const TCHAR Char : Text)
	{
		switch (Char)
		{
		case TEXT('"'):
			AppendTo += TEXT("\\\"");
			break;
		case TEXT('\\'):
			AppendTo += TEXT("\\\\");
			break;
		case TEXT('\n'):
			AppendTo += TEXT("\\n");
			break;
		case TEXT('\r'):
			AppendTo += TEXT("\\r");
			break;
		case TEXT('\t'):
			AppendTo += TEXT("\\t");
			break;
		case TEXT('\b'):
			AppendTo += TEXT("\\b");
			break;
		case TEXT('\f'):
			AppendTo += TEXT("\\f");
			break;
		default:
			if (Char < 0x20)
			{
				AppendTo += FString::Printf(TEXT("\\u%04x"), static_cast<int32>(Char));
			}
			else
			{
				AppendTo.AppendChar(Char);
			}
		}
	}
	AppendTo.AppendChar(TEXT('"'));
}
