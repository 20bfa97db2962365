#pragma once

// Not part of the engine: makes package saves fail for a test, as a full disk would.

#include "UObject/SavePackage.h"

namespace UE::CoreUObject
{
	// Makes saves of the named package fail (as a full disk would); an empty function removes the hook.
	COREUOBJECT_API void SetPackageSaveFailureHook(TFunction<bool(const FString& PackageName)> ShouldFail);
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
