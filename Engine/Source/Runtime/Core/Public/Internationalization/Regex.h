#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"

#include <memory>

enum class ERegexPatternFlags
{
	None = 0,
	CaseInsensitive = 1 << 0,
};

/** A compiled regular expression in ICU's syntax. An invalid pattern compiles to one that never matches. */
class CORE_API FRegexPattern
{
public:
	explicit FRegexPattern(const FString& SourceString, ERegexPatternFlags Flags = ERegexPatternFlags::None);

	bool IsValid() const { return Implementation != nullptr; }

private:
	friend class FRegexMatcher;
	struct FImplementation;
	std::shared_ptr<const FImplementation> Implementation;
};

/**
 * Finds the matches of a pattern in a text, one at a time. Positions are character indexes into the text; a group
 * that took no part in the match has the positions INDEX_NONE and the empty string.
 */
class CORE_API FRegexMatcher
{
public:
	FRegexMatcher(const FRegexPattern& Pattern, const FString& InputString);
	~FRegexMatcher();
	FRegexMatcher(FRegexMatcher&&) noexcept;
	FRegexMatcher& operator=(FRegexMatcher&&) noexcept;
	FRegexMatcher(const FRegexMatcher&) = delete;
	FRegexMatcher& operator=(const FRegexMatcher&) = delete;

	// Moves to the next match after the previous one (an empty match moves on by one character).
	bool FindNext();

	int32 GetMatchBeginning();
	int32 GetMatchEnding();
	int32 GetCaptureGroupBeginning(int32 Index);
	int32 GetCaptureGroupEnding(int32 Index);
	// Group 0 is the whole match.
	FString GetCaptureGroup(int32 Index);

	int32 GetBeginLimit();
	int32 GetEndLimit();
	// Searches only between the two indexes from now on, starting again at BeginIndex.
	void SetLimits(int32 BeginIndex, int32 EndIndex);

private:
	struct FImplementation;
	std::unique_ptr<FImplementation> Implementation;
};
