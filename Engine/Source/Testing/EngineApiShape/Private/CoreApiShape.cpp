// Core and CoreUObject symbols the plug-ins use, in the engine's form.
#include "EngineApiShape.h"

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Misc/DateTime.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Modules/ModuleInterface.h"
#include "Serialization/Archive.h"
#include "Serialization/StructuredArchive.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <string>

namespace
{
	// Core
	UE_API_SHAPE(bool (FDateTime::*)(const FDateTime&) const, &FDateTime::operator==);
	// C++20 can rewrite a != b from operator==, but a rewritten operator has no address, so this
	// entry needs a declared const member.
	UE_API_SHAPE(bool (FDateTime::*)(const FDateTime&) const, &FDateTime::operator!=);
	UE_API_SHAPE(bool (FDateTime::*)(const FDateTime&) const, &FDateTime::operator<);
	UE_API_SHAPE(bool (FDateTime::*)(const FDateTime&) const, &FDateTime::operator<=);
	UE_API_SHAPE(bool (FDateTime::*)(const FDateTime&) const, &FDateTime::operator>);
	UE_API_SHAPE(bool (FDateTime::*)(const FDateTime&) const, &FDateTime::operator>=);
	// Default arguments are not part of a function's type, so all five parameters are spelled out,
	// and a changed default would pass unnoticed here.
	UE_API_SHAPE(bool (*)(FStringView, const TCHAR*, FFileHelper::EEncodingOptions, IFileManager*, uint32),
		&FFileHelper::SaveStringToFile);
	// AddTicker is overloaded, so its name alone is ambiguous; the pointer type picks the delegate
	// form here and the named TUniqueFunction form in the next entry.
	UE_API_SHAPE(FTSTicker::FDelegateHandle (FTSTicker::*)(const FTickerDelegate&, float), &FTSTicker::AddTicker);
	UE_API_SHAPE(FTSTicker::FDelegateHandle (FTSTicker::*)(const TCHAR*, float, TUniqueFunction<bool(float)>),
		&FTSTicker::AddTicker);
	// Constructible but not convertible means the constructor is explicit: FString Name(View)
	// compiles, while FString Name = View does not.
	static_assert(std::is_constructible_v<FString, FStringView> && !std::is_convertible_v<FStringView, FString>);
	static_assert(!std::is_constructible_v<FString, const std::u16string&>, "FString takes no standard string");

	// Virtuals are given as a whole declaration, as an overriding class would write it: return
	// type, parameter types and trailing const count, parameter names do not.
	UE_API_SHAPE_VIRTUAL(FAutomationTestBase, bool RunTest(const FString& Parameters));
	UE_API_SHAPE_VIRTUAL(IModuleInterface, void StartupModule());
	UE_API_SHAPE_VIRTUAL(IModuleInterface, void ShutdownModule());
	UE_API_SHAPE_VIRTUAL(FArchive, void Serialize(void* V, int64 Length));
	UE_API_SHAPE_VIRTUAL(FArchive, int64 Tell());
	UE_API_SHAPE_VIRTUAL(FArchive, int64 TotalSize());
	UE_API_SHAPE_VIRTUAL(FArchive, void Seek(int64 InPos));
	UE_API_SHAPE_VIRTUAL(FArchive, FString GetArchiveName() const);
	UE_API_SHAPE_VIRTUAL(FOutputDevice,
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category));

	// CoreUObject
	UE_API_SHAPE(void (*)(EObjectFlags, bool), &CollectGarbage);
	// The pointer type above cannot show whether a parameter has a default, so this tries the call
	// itself. It has to be a template: only then does an ill-formed call make the concept false
	// instead of stopping the build. An empty pack stands for CollectGarbage().
	template <typename... ArgTypes>
	concept TCanCollectGarbageWith = requires(ArgTypes... Args) { CollectGarbage(Args...); };
	static_assert(!TCanCollectGarbageWith<>, "CollectGarbage's KeepFlags has no default");

	static_assert(std::is_constructible_v<FPropertyChangedEvent, FProperty*, EPropertyChangeType::Type>);
	static_assert(!std::is_constructible_v<FPropertyChangedEvent, FProperty*, FProperty*, EPropertyChangeType::Type>,
		"the member property is set with SetActiveMemberProperty");
	UE_API_SHAPE(void (FPropertyChangedEvent::*)(FProperty*), &FPropertyChangedEvent::SetActiveMemberProperty);
	UE_API_SHAPE(int32 (FProperty::*)() const, &FProperty::GetArrayDim);
	UE_API_SHAPE(int32 (FProperty::*)() const, &FProperty::GetElementSize);
	// Access is checked during substitution, so a private field makes this false. A field that
	// does not exist gives the same false, so the getters need their own entries above.
	template <typename PropertyType>
	concept THasPublicArrayDim = requires(PropertyType& Property) { Property.ArrayDim; };
	template <typename PropertyType>
	concept THasPublicElementSize = requires(PropertyType& Property) { Property.ElementSize; };
	static_assert(!THasPublicArrayDim<FProperty> && !THasPublicElementSize<FProperty>,
		"a property's array size and element size are read through GetArrayDim and GetElementSize");

	UE_API_SHAPE_VIRTUAL(UObject, void PostLoad());
	UE_API_SHAPE_VIRTUAL(UObject, void Serialize(FArchive& Ar));
	// A second Serialize overload: a class that overrides just one of the two hides the other from
	// name lookup on that class.
	UE_API_SHAPE_VIRTUAL(UObject, void Serialize(FStructuredArchive::FRecord Record));
	UE_API_SHAPE_VIRTUAL(UObject, void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent));
	UE_API_SHAPE_VIRTUAL(UObject, void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent));
}
