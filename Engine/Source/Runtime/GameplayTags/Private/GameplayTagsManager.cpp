/*
 * Keeps the register of known tag names and hands out FGameplayTag values for them. A request
 * checks the spelling of the name, registers it together with its parents and then wraps it in a
 * tag. Parent lookups only cut the name at its last dot and do not consult the register. Methods
 * that touch KnownTags hold GTagsMutex while they do.
 */
#include "GameplayTagsManager.h"

#include "Modules/ModuleManager.h"
#include "NativeGameplayTags.h"
#include "UObject/Package.h"

#include <mutex>

DEFINE_LOG_CATEGORY_STATIC(LogGameplayTags, Log, All);

namespace
{
	// Guards KnownTags, which is mutable and grows even in const methods, so constness alone does
	// not mean a call leaves the map unchanged.
	std::recursive_mutex GTagsMutex;
}

UGameplayTagsManager& UGameplayTagsManager::Get()
{
	static UGameplayTagsManager* const Manager = []()
	{
		UGameplayTagsManager* Result =
			NewObject<UGameplayTagsManager>(GetTransientPackage(), TEXT("GameplayTagsManager"));
		// The static pointer is invisible to the garbage collector; without the root reference the
		// manager could be collected while Get still returns it.
		Result->AddToRoot();
		return Result;
	}();
	return *Manager;
}

bool UGameplayTagsManager::IsValidGameplayTagString(const FString& TagString, FText* OutError,
	FString* OutFixedString) const
{
	// Dots must separate non-empty parts, so a leading, trailing or doubled dot fails.
	bool bValid = !TagString.IsEmpty() && !TagString.StartsWith(TEXT(".")) && !TagString.EndsWith(TEXT("."))
		&& !TagString.Contains(TEXT(".."));
	for (TCHAR C : TagString)
	{
		// Rejects spaces and control characters, as well as the quote, comma and backslash; quotes
		// and commas also delimit tags in the container's text forms.
		bValid = bValid && C > 0x20 && FCString::Strchr(TEXT("\",\\"), C) == nullptr;
	}
	if (!bValid && OutError)
	{
		*OutError = FText::FromString(FString::Printf(TEXT("\"%s\" is not a valid gameplay tag"), *TagString));
	}
	return bValid;
}

void UGameplayTagsManager::Register(FName TagName, const FString& Comment) const
{
	std::lock_guard Lock(GTagsMutex);
	FString Name = TagName.ToString();
	// Walks up to the root: "A.B.C" registers "A.B.C", "A.B" and "A". Only the full name gets the
	// comment, and a name already known keeps the one it has.
	while (!Name.IsEmpty())
	{
		if (!KnownTags.Contains(FName(*Name)))
		{
			KnownTags.Add(FName(*Name), Name == TagName.ToString() ? Comment : FString());
		}
		int32 Dot = INDEX_NONE;
		Name = Name.FindLastChar(TEXT('.'), Dot) ? Name.Left(Dot) : FString();
	}
}

FGameplayTag UGameplayTagsManager::RequestGameplayTag(FName TagName, bool ErrorIfNotFound) const
{
	// Must precede the spelling check, because None converts to the text "None", which would pass
	// it.
	if (TagName.IsNone())
	{
		return FGameplayTag();
	}
	if (!IsValidGameplayTagString(TagName.ToString()))
	{
		UE_CLOG(ErrorIfNotFound, LogGameplayTags, Warning, TEXT("Requested gameplay tag %s is not a valid tag"),
			*TagName.ToString());
		return FGameplayTag();
	}
	// A well-formed name that is not yet known is added rather than refused; ErrorIfNotFound only
	// controls the warning about malformed names.
	Register(TagName, FString());
	return FGameplayTag(TagName);
}

FGameplayTag UGameplayTagsManager::AddNativeGameplayTag(FName TagName, const FString& TagDevComment)
{
	if (!IsValidGameplayTagString(TagName.ToString()))
	{
		return FGameplayTag();
	}
	Register(TagName, TagDevComment);
	return FGameplayTag(TagName);
}

FGameplayTag UGameplayTagsManager::RequestGameplayTagDirectParent(const FGameplayTag& GameplayTag) const
{
	const FString Name = GameplayTag.ToString();
	int32 Dot = INDEX_NONE;
	// "A.B" gives "A"; a name without a dot gives the empty tag, which is what ends the loops that
	// climb the parents.
	return Name.FindLastChar(TEXT('.'), Dot) ? FGameplayTag(FName(*Name.Left(Dot))) : FGameplayTag();
}

FGameplayTagContainer UGameplayTagsManager::RequestGameplayTagParents(const FGameplayTag& GameplayTag) const
{
	FGameplayTagContainer Parents;
	for (FGameplayTag Parent = RequestGameplayTagDirectParent(GameplayTag); Parent.IsValid();
		Parent = RequestGameplayTagDirectParent(Parent))
	{
		Parents.AddTag(Parent);
	}
	return Parents;
}

void UGameplayTagsManager::RequestAllGameplayTags(FGameplayTagContainer& TagContainer,
	bool OnlyIncludeDictionaryTags) const
{
	std::lock_guard Lock(GTagsMutex);
	for (const auto& Pair : KnownTags)
	{
		// Adds to what the caller's container already holds; AddTag skips the tags it has.
		TagContainer.AddTag(FGameplayTag(Pair.Key));
	}
}

FString UGameplayTagsManager::GetTagComment(const FGameplayTag& Tag) const
{
	std::lock_guard Lock(GTagsMutex);
	const FString* Comment = KnownTags.Find(Tag.GetTagName());
	// An unknown tag and a known tag without a comment both give an empty string.
	return Comment ? *Comment : FString();
}

// Registers the name as part of construction, so a tag defined at namespace scope is known once
// its static initialisation has run. A malformed name leaves Tag empty.
FNativeGameplayTag::FNativeGameplayTag(FName PluginName, FName ModuleName, FName TagName, const FString& TagDevComment,
	int32 TagSource)
	: Tag(UGameplayTagsManager::Get().AddNativeGameplayTag(TagName, TagDevComment))
{
}

IMPLEMENT_MODULE(FDefaultModuleImpl, GameplayTags)
