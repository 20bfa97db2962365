// Tags declared in C++, known from start-up.
#pragma once

#include "GameplayTagsManager.h"

#ifndef UE_PLUGIN_NAME
// Fallbacks for builds that do not define the names; the guards let a definition from the build
// win.
#define UE_PLUGIN_NAME "None"
#endif
#ifndef UE_MODULE_NAME
#define UE_MODULE_NAME "None"
#endif

// Registers its tag on construction and converts to a plain FGameplayTag wherever one is expected.
class GAMEPLAYTAGS_API FNativeGameplayTag
{
public:
	FNativeGameplayTag(FName PluginName, FName ModuleName, FName TagName, const FString& TagDevComment,
		int32 TagSource = 0);

	operator FGameplayTag() const { return Tag; }
	FGameplayTag GetTag() const { return Tag; }

private:
	FGameplayTag Tag;
};

// Goes in a header, with a matching UE_DEFINE_GAMEPLAY_TAG in exactly one source file.
#define UE_DECLARE_GAMEPLAY_TAG_EXTERN(TagName) extern FNativeGameplayTag TagName;
#define UE_DEFINE_GAMEPLAY_TAG(TagName, Tag) FNativeGameplayTag TagName(UE_PLUGIN_NAME, UE_MODULE_NAME, Tag, TEXT(""));
// Comment must be a plain string literal, since TEXT puts a prefix on it.
#define UE_DEFINE_GAMEPLAY_TAG_COMMENT(TagName, Tag, Comment) \
	FNativeGameplayTag TagName(UE_PLUGIN_NAME, UE_MODULE_NAME, Tag, TEXT(Comment));
#define UE_DEFINE_GAMEPLAY_TAG_STATIC(TagName, Tag) \
	static FNativeGameplayTag TagName(UE_PLUGIN_NAME, UE_MODULE_NAME, Tag, TEXT(""));
