#pragma once

// Not part of the engine: makes package saves fail for a test, as a full disk would, or write an older version.

#include "UObject/SavePackage.h"

namespace UE::CoreUObject
{
	// Makes saves of the named package fail (as a full disk would); an empty function removes the hook.
	COREUOBJECT_API void SetPackageSaveFailureHook(TFunction<bool(const FString& PackageName)> ShouldFail);

	// While it lives, saved packages record Version for Key instead of the current version (INDEX_NONE: leave Key out).
	class COREUOBJECT_API FScopedSaveCustomVersionOverride
	{
	public:
		FScopedSaveCustomVersionOverride(const FGuid& InKey, int32 Version);
		~FScopedSaveCustomVersionOverride();

	private:
		FGuid Key;
	};
}

/** While it lives, saving a package that ShouldFail names fails; at the end every save works again. */
class FScopedPackageSaveFailure
{
public:
	explicit FScopedPackageSaveFailure(TFunction<bool(const FString& PackageName)> ShouldFail)
	{
		UE::CoreUObject::SetPackageSaveFailureHook(MoveTemp(ShouldFail));
	}
	~FScopedPackageSaveFailure() { UE::CoreUObject::SetPackageSaveFailureHook(nullptr); }

	FScopedPackageSaveFailure(const FScopedPackageSaveFailure&) = delete;
	FScopedPackageSaveFailure& operator=(const FScopedPackageSaveFailure&) = delete;
};
