/*
 * Matches names against wildcards in one loop, returning to the last star instead of recursing.
 */
#include "FileWildcard.h"

namespace UE::FileWildcard
{
	bool Matches(const FString& Name, const FString& Pattern)
	{
		const FString EffectivePattern = Pattern == TEXT("*.*") ? FString(TEXT("*")) : Pattern;
		const int32 NameLen = Name.Len();
		const int32 PatternLen = EffectivePattern.Len();
		int32 N = 0;
		int32 P = 0;
		// Where the last "*" was and the name position it is currently stretched to.
		int32 StarP = INDEX_NONE;
		int32 StarN = 0;
		while (N < NameLen)
		{
			if (P < PatternLen && EffectivePattern[P] == '*')
			{
				StarP = P++;
				StarN = N;
			}
			else if (P < PatternLen
				&& (EffectivePattern[P] == '?' || FChar::ToLower(EffectivePattern[P]) == FChar::ToLower(Name[N])))
			{
				++P;
				++N;
			}
			else if (StarP != INDEX_NONE)
			{
				// The last star takes one more character and the rest is retried: for "aab" and
				// "*ab" it first takes nothing, then "a".
				P = StarP + 1;
				N = ++StarN;
			}
			else
			{
				return false;
			}
		}
		// Stars left over match an empty run.
		while (P < PatternLen && EffectivePattern[P] == '*')
		{
			++P;
		}
		return P == PatternLen;
	}
}
