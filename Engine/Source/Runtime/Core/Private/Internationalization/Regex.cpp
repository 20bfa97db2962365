/*
 * Runs ICU regular expressions over engine strings. A compiled pattern is shared with the matchers
 * made from it, and a matcher keeps its own copy of the input. FindNext steps from match to match,
 * and the position and group queries then describe the current one. Errors are silent: a pattern
 * that does not compile has no implementation, a matcher made from it finds nothing, and its
 * position queries give INDEX_NONE.
 */
#include "Internationalization/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace
{
	icu::UnicodeString ToUnicodeString(const FString& Text)
	{
		// The cast relies on TCHAR being a 16-bit unit like UChar, which also makes ICU positions
		// usable as indexes into the engine string.
		return icu::UnicodeString(reinterpret_cast<const UChar*>(*Text), Text.Len());
	}
}

struct FRegexPattern::FImplementation
{
	std::unique_ptr<icu::RegexPattern> Pattern;
};

struct FRegexMatcher::FImplementation
{
	// The matcher reads the pattern and the input in place, so both live as long as it does.
	std::shared_ptr<const void> Pattern;
	icu::UnicodeString Input;
	// Declared last of the three so that it is destroyed first, while the pattern and input it
	// refers to still exist.
	std::unique_ptr<icu::RegexMatcher> Matcher;
	bool bHasMatch = false;

	// Group 0 is the whole match. ICU gives -1 for a group that took no part in the match, such as
	// the second one when (a)|(b) matches "a", and that becomes INDEX_NONE as well.
	int32 GroupPosition(int32 Group, bool bEnd) const
	{
		if (!Matcher || !bHasMatch || Group < 0 || Group > Matcher->groupCount())
		{
			return INDEX_NONE;
		}
		UErrorCode Status = U_ZERO_ERROR;
		const int32 Position = bEnd ? Matcher->end(Group, Status) : Matcher->start(Group, Status);
		return U_SUCCESS(Status) && Position >= 0 ? Position : INDEX_NONE;
	}
};

FRegexPattern::FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags)
{
	const uint32 IcuFlags = (static_cast<int32>(Flags) & static_cast<int32>(ERegexPatternFlags::CaseInsensitive)) != 0
		? UREGEX_CASE_INSENSITIVE
		: 0;
	UParseError ParseError;
	UErrorCode Status = U_ZERO_ERROR;
	std::unique_ptr<icu::RegexPattern> Compiled(
		icu::RegexPattern::compile(ToUnicodeString(SourceString), IcuFlags, ParseError, Status));
	// Leaving Implementation unset is how the matcher's constructor recognises a bad pattern.
	if (U_FAILURE(Status) || !Compiled)
	{
		return;
	}
	auto Shared = std::make_shared<FImplementation>();
	Shared->Pattern = MoveTemp(Compiled);
	Implementation = MoveTemp(Shared);
}

FRegexMatcher::FRegexMatcher(const FRegexPattern& Pattern, const FString& InputString)
	: Implementation(std::make_unique<FImplementation>())
{
	// Has to be in its final place before the matcher is created, because ICU keeps a reference to
	// this string. It lives in the heap-allocated implementation, so moving an FRegexMatcher does
	// not move it. It is set for a bad pattern too, so GetEndLimit still gives the input's length.
	Implementation->Input = ToUnicodeString(InputString);
	if (!Pattern.Implementation)
	{
		return;
	}
	Implementation->Pattern = Pattern.Implementation;
	UErrorCode Status = U_ZERO_ERROR;
	std::unique_ptr<icu::RegexMatcher> Matcher(Pattern.Implementation->Pattern->matcher(Implementation->Input, Status));
	if (U_SUCCESS(Status))
	{
		Implementation->Matcher = MoveTemp(Matcher);
	}
}

// Defaulted here because destroying the unique_ptr needs the complete FImplementation, which is
// defined in this file.
FRegexMatcher::~FRegexMatcher() = default;
FRegexMatcher::FRegexMatcher(FRegexMatcher&&) noexcept = default;
FRegexMatcher& FRegexMatcher::operator=(FRegexMatcher&&) noexcept = default;

bool FRegexMatcher::FindNext()
{
	if (!Implementation->Matcher)
	{
		return false;
	}
	Implementation->bHasMatch = Implementation->Matcher->find();
	return Implementation->bHasMatch;
}

int32 FRegexMatcher::GetMatchBeginning()
{
	return Implementation->GroupPosition(0, false);
}

int32 FRegexMatcher::GetMatchEnding()
{
	return Implementation->GroupPosition(0, true);
}

int32 FRegexMatcher::GetCaptureGroupBeginning(int32 Index)
{
	return Implementation->GroupPosition(Index, false);
}

int32 FRegexMatcher::GetCaptureGroupEnding(int32 Index)
{
	return Implementation->GroupPosition(Index, true);
}

FString FRegexMatcher::GetCaptureGroup(int32 Index)
{
	const int32 Begin = GetCaptureGroupBeginning(Index);
	const int32 End = GetCaptureGroupEnding(Index);
	if (Begin == INDEX_NONE || End < Begin)
	{
		return FString();
	}
	return FString::ConstructFromPtrSize(reinterpret_cast<const TCHAR*>(Implementation->Input.getBuffer()) + Begin,
		End - Begin);
}

int32 FRegexMatcher::GetBeginLimit()
{
	return Implementation->Matcher ? static_cast<int32>(Implementation->Matcher->regionStart()) : 0;
}

int32 FRegexMatcher::GetEndLimit()
{
	return Implementation->Matcher ? static_cast<int32>(Implementation->Matcher->regionEnd())
								   : Implementation->Input.length();
}

void FRegexMatcher::SetLimits(int32 BeginIndex, int32 EndIndex)
{
	if (!Implementation->Matcher)
	{
		return;
	}
	UErrorCode Status = U_ZERO_ERROR;
	Implementation->Matcher->region(BeginIndex, EndIndex, Status);
	// Setting a region resets the ICU matcher, so the old match no longer counts and FindNext must
	// run before positions are asked for again.
	Implementation->bHasMatch = false;
}
