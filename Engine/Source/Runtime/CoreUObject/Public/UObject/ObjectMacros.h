/*
 * Supplies the shared vocabulary of the object system: markers for the header tool, the name
 * pasting behind GENERATED_BODY, the flag enums and compile-time checked member names. The markers
 * expand to nothing, while GENERATED_BODY expands to a macro found by file and line. The flags are
 * bit masks that objects, classes, functions and properties store and combine.
 */
#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"
#include "UObject/Script.h"

#include <new>
#include <type_traits>

class UObject;
class UClass;
class UScriptStruct;
class UEnum;
class UFunction;
class FObjectInitializer;

// Markers read by the header tool; to the compiler they are nothing.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)
#define UPARAM(...)
#define UDELEGATE(...)

// GENERATED_BODY() expands to the macro that the header tool wrote for this file and line into X.generated.h.
#define UE_BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
// The extra level is needed because operands of ## are not macro-expanded. Passing through this
// macro first turns CURRENT_FILE_ID and __LINE__ into their values; pasting directly would join
// the words themselves.
#define UE_BODY_MACRO_COMBINE(A, B, C, D) UE_BODY_MACRO_COMBINE_INNER(A, B, C, D)
#define GENERATED_BODY(...) UE_BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
// This and the following spellings discard their arguments and behave exactly as GENERATED_BODY,
// with __LINE__ still taken from the place of use.
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY()
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()
#define GENERATED_UINTERFACE_BODY(...) GENERATED_BODY()
#define GENERATED_IINTERFACE_BODY(...) GENERATED_BODY()

// Generated registration functions are visible across module boundaries whatever the module's default visibility.
#define UE_GENERATED_EXPORT __attribute__((visibility("default")))

namespace UECodeGen_Private
{
	// A C++-abstract class (one with pure virtual functions) reached construction.
	[[noreturn]] COREUOBJECT_API void ConstructAbstract(const FObjectInitializer& X);
}

// Reflection entry points by type; the header tool defines them for every reflected type.
template <typename TClass>
UClass* StaticClass();
template <typename TStruct>
UScriptStruct* StaticStruct();
template <typename TEnum>
UEnum* StaticEnum();

// Each named flag is a single bit, apart from the none and all values, so flags combine with | and
// are tested with &. The literals are unsigned because shifting a signed 1 into bit 31 would not
// give a positive value. Bits 26 and 29 have no name here.
enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	RF_Public = 1u << 0,
	RF_Standalone = 1u << 1,
	RF_MarkAsNative = 1u << 2,
	RF_Transactional = 1u << 3,
	// UObject::IsTemplate passes this together with RF_ArchetypeObject as its default mask: 0x10 |
	// 0x20 is 0x30. HasAnyFlags accepts an object with either bit, whereas HasAllFlags would
	// demand both.
	RF_ClassDefaultObject = 1u << 4,
	RF_ArchetypeObject = 1u << 5,
	RF_Transient = 1u << 6,
	RF_MarkAsRootSet = 1u << 7,
	RF_TagGarbageTemp = 1u << 8,
	RF_NeedInitialization = 1u << 9,
	RF_NeedLoad = 1u << 10,
	RF_KeepForCooker = 1u << 11,
	RF_NeedPostLoad = 1u << 12,
	RF_NeedPostLoadSubobjects = 1u << 13,
	RF_NewerVersionExists = 1u << 14,
	RF_BeginDestroyed = 1u << 15,
	RF_FinishDestroyed = 1u << 16,
	RF_BeingRegenerated = 1u << 17,
	RF_DefaultSubObject = 1u << 18,
	RF_WasLoaded = 1u << 19,
	RF_TextExportTransient = 1u << 20,
	RF_LoadCompleted = 1u << 21,
	RF_InheritableComponentTemplate = 1u << 22,
	RF_DuplicateTransient = 1u << 23,
	RF_StrongRefOnFrame = 1u << 24,
	RF_NonPIEDuplicateTransient = 1u << 25,
	RF_WillBeLoaded = 1u << 27,
	RF_HasExternalPackage = 1u << 28,
	// UObject::IsPendingKill reads this bit, so setting or clearing it changes whether an object
	// counts as garbage there. RF_InternalGarbage is another name for the same bit.
	RF_MirroredGarbage = 1u << 30,
	RF_AllocatedInSharedPage = 1u << 31,
	// Also covers the bits that have no name, so comparing for equality with this value is not a
	// test for all named flags.
	RF_AllFlags = 0xffffffffu,
};
// Defines the bitwise operators for the enum so that a combination keeps its type. Without them, |
// would yield a plain integer, which does not convert back implicitly, and statements such as
// ObjectFlags |= Flags in UObject would not compile.
ENUM_CLASS_FLAGS(EObjectFlags)

#define RF_InternalGarbage RF_MirroredGarbage

enum EClassFlags : uint32
{
	// Bits 8 and 15 have no name; the others are all taken, so the 32-bit type has little room for
	// further flags.
	CLASS_None = 0,
	CLASS_Abstract = 1u << 0,
	CLASS_DefaultConfig = 1u << 1,
	CLASS_Config = 1u << 2,
	CLASS_Transient = 1u << 3,
	CLASS_Optional = 1u << 4,
	CLASS_MatchedSerializers = 1u << 5,
	CLASS_ProjectUserConfig = 1u << 6,
	CLASS_Native = 1u << 7,
	CLASS_NotPlaceable = 1u << 9,
	CLASS_PerObjectConfig = 1u << 10,
	CLASS_ReplicationDataIsSetUp = 1u << 11,
	CLASS_EditInlineNew = 1u << 12,
	CLASS_CollapseCategories = 1u << 13,
	CLASS_Interface = 1u << 14,
	CLASS_Const = 1u << 16,
	CLASS_NeedsDeferredDependencyLoading = 1u << 17,
	CLASS_CompiledFromBlueprint = 1u << 18,
	CLASS_MinimalAPI = 1u << 19,
	CLASS_RequiredAPI = 1u << 20,
	CLASS_DefaultToInstanced = 1u << 21,
	CLASS_TokenStreamAssembled = 1u << 22,
	CLASS_HasInstancedReference = 1u << 23,
	CLASS_Hidden = 1u << 24,
	CLASS_Deprecated = 1u << 25,
	CLASS_HideDropDown = 1u << 26,
	CLASS_GlobalUserConfig = 1u << 27,
	CLASS_Intrinsic = 1u << 28,
	CLASS_Constructed = 1u << 29,
	CLASS_ConfigDoNotCheckDefaults = 1u << 30,
	CLASS_NewerVersionExists = 1u << 31,
};
ENUM_CLASS_FLAGS(EClassFlags)

enum EStructFlags : uint32
{
	// Zero is the empty set, not a flag: testing it with & always gives zero, so compare for
	// equality to find out whether no flag is set.
	STRUCT_NoFlags = 0,
	STRUCT_Native = 1u << 0,
	STRUCT_IdenticalNative = 1u << 1,
	STRUCT_HasInstancedReference = 1u << 2,
	STRUCT_NoExport = 1u << 3,
	STRUCT_Atomic = 1u << 4,
	STRUCT_Immutable = 1u << 5,
	STRUCT_AddStructReferencedObjects = 1u << 6,
	STRUCT_RequiredAPI = 1u << 9,
	STRUCT_NetSerializeNative = 1u << 10,
	STRUCT_SerializeNative = 1u << 11,
	STRUCT_CopyNative = 1u << 12,
	STRUCT_IsPlainOldData = 1u << 13,
	STRUCT_NoDestructor = 1u << 14,
	STRUCT_ZeroConstructor = 1u << 15,
	STRUCT_ExportTextItemNative = 1u << 16,
	STRUCT_ImportTextItemNative = 1u << 17,
};
ENUM_CLASS_FLAGS(EStructFlags)

enum EFunctionFlags : uint32
{
	// Bits 4 and 5 are the gaps in this sequence; from bit 6 upwards every bit is used.
	FUNC_None = 0,
	FUNC_Final = 1u << 0,
	FUNC_RequiredAPI = 1u << 1,
	FUNC_BlueprintAuthorityOnly = 1u << 2,
	FUNC_BlueprintCosmetic = 1u << 3,
	FUNC_Net = 1u << 6,
	FUNC_NetReliable = 1u << 7,
	FUNC_NetRequest = 1u << 8,
	FUNC_Exec = 1u << 9,
	FUNC_Native = 1u << 10,
	FUNC_Event = 1u << 11,
	FUNC_NetResponse = 1u << 12,
	FUNC_Static = 1u << 13,
	FUNC_NetMulticast = 1u << 14,
	FUNC_UbergraphFunction = 1u << 15,
	FUNC_MulticastDelegate = 1u << 16,
	FUNC_Public = 1u << 17,
	FUNC_Private = 1u << 18,
	FUNC_Protected = 1u << 19,
	FUNC_Delegate = 1u << 20,
	FUNC_NetServer = 1u << 21,
	FUNC_HasOutParms = 1u << 22,
	FUNC_HasDefaults = 1u << 23,
	FUNC_NetClient = 1u << 24,
	FUNC_DLLImport = 1u << 25,
	FUNC_BlueprintCallable = 1u << 26,
	FUNC_BlueprintEvent = 1u << 27,
	FUNC_BlueprintPure = 1u << 28,
	FUNC_EditorOnly = 1u << 29,
	FUNC_Const = 1u << 30,
	FUNC_NetValidate = 1u << 31,
	FUNC_AllFlags = 0xffffffffu,
};
ENUM_CLASS_FLAGS(EFunctionFlags)

enum EPropertyFlags : uint64
{
	// The underlying type is 64 bits wide because the flags go beyond bit 31. Variables and
	// parameters that carry them must be uint64 too, as the parameter of UObject::SaveConfig is.
	CPF_None = 0,
	CPF_Edit = 0x0000000000000001,
	CPF_ConstParm = 0x0000000000000002,
	CPF_BlueprintVisible = 0x0000000000000004,
	CPF_ExportObject = 0x0000000000000008,
	CPF_BlueprintReadOnly = 0x0000000000000010,
	CPF_Net = 0x0000000000000020,
	CPF_EditFixedSize = 0x0000000000000040,
	CPF_Parm = 0x0000000000000080,
	CPF_OutParm = 0x0000000000000100,
	CPF_ZeroConstructor = 0x0000000000000200,
	CPF_ReturnParm = 0x0000000000000400,
	CPF_DisableEditOnTemplate = 0x0000000000000800,
	CPF_NonNullable = 0x0000000000001000,
	CPF_Transient = 0x0000000000002000,
	CPF_Config = 0x0000000000004000,
	CPF_RequiredParm = 0x0000000000008000,
	CPF_DisableEditOnInstance = 0x0000000000010000,
	CPF_EditConst = 0x0000000000020000,
	CPF_GlobalConfig = 0x0000000000040000,
	CPF_InstancedReference = 0x0000000000080000,
	CPF_DuplicateTransient = 0x0000000000200000,
	CPF_SaveGame = 0x0000000001000000,
	CPF_NoClear = 0x0000000002000000,
	CPF_ReferenceParm = 0x0000000008000000,
	CPF_BlueprintAssignable = 0x0000000010000000,
	CPF_Deprecated = 0x0000000020000000,
	CPF_IsPlainOldData = 0x0000000040000000,
	CPF_RepSkip = 0x0000000080000000,
	// The first flag above the low 32 bits: 0x100000000 is bit 32, so storing the set in a uint32
	// would silently drop this one and all those after it.
	CPF_RepNotify = 0x0000000100000000,
	CPF_Interp = 0x0000000200000000,
	CPF_NonTransactional = 0x0000000400000000,
	CPF_EditorOnly = 0x0000000800000000,
	CPF_NoDestructor = 0x0000001000000000,
	CPF_AutoWeak = 0x0000004000000000,
	CPF_ContainsInstancedReference = 0x0000008000000000,
	CPF_AssetRegistrySearchable = 0x0000010000000000,
	CPF_SimpleDisplay = 0x0000020000000000,
	CPF_AdvancedDisplay = 0x0000040000000000,
	CPF_Protected = 0x0000080000000000,
	CPF_BlueprintCallable = 0x0000100000000000,
	CPF_BlueprintAuthorityOnly = 0x0000200000000000,
	CPF_TextExportTransient = 0x0000400000000000,
	CPF_NonPIEDuplicateTransient = 0x0000800000000000,
	CPF_ExposeOnSpawn = 0x0001000000000000,
	CPF_PersistentInstance = 0x0002000000000000,
	CPF_UObjectWrapper = 0x0004000000000000,
	CPF_HasGetValueTypeHash = 0x0008000000000000,
	CPF_NativeAccessSpecifierPublic = 0x0010000000000000,
	CPF_NativeAccessSpecifierProtected = 0x0020000000000000,
	CPF_NativeAccessSpecifierPrivate = 0x0040000000000000,
	CPF_SkipSerialization = 0x0080000000000000,
	CPF_AllFlags = 0xFFFFFFFFFFFFFFFF,
};
ENUM_CLASS_FLAGS(EPropertyFlags)

enum class EEnumFlags : uint8
{
	// A scoped enum, so None and Flags need the EEnumFlags prefix and do not clash with other
	// names. The uint8 type leaves room for eight flags.
	None = 0,
	Flags = 1 << 0,
	NewerVersionExists = 1 << 1,
};
ENUM_CLASS_FLAGS(EEnumFlags)

enum ELoadFlags : uint32
{
	// The numbering has gaps, so a new flag should not be derived by counting the entries; take
	// its bit from the shifts.
	LOAD_None = 0,
	LOAD_Async = 1u << 0,
	LOAD_NoWarn = 1u << 1,
	LOAD_EditorOnly = 1u << 2,
	LOAD_ResolvingDeferredExports = 1u << 3,
	LOAD_Verify = 1u << 4,
	LOAD_NoVerify = 1u << 7,
	LOAD_IsVerifying = 1u << 8,
	LOAD_SkipLoadImportedPackages = 1u << 9,
	LOAD_DisableDependencyPreloading = 1u << 12,
	LOAD_Quiet = 1u << 13,
	LOAD_FindIfFail = 1u << 14,
	LOAD_MemoryReader = 1u << 15,
	LOAD_NoRedirects = 1u << 16,
	LOAD_ForDiff = 1u << 17,
	LOAD_PackageForPIE = 1u << 19,
	LOAD_DeferDependencyLoads = 1u << 20,
	LOAD_ForFileDiff = 1u << 21,
	LOAD_DisableCompileOnLoad = 1u << 22,
};
ENUM_CLASS_FLAGS(ELoadFlags)

enum ERenameFlags : uint32
{
	// The default argument of UObject::Rename. This enum gets no operators of its own, so
	// combining two values gives a plain integer, which still suits Rename because it takes a
	// uint32: REN_Test | REN_DoNotDirty is 2 | 4, or 6.
	REN_None = 0,
	REN_ForceNoResetLoaders = 1u << 0,
	REN_Test = 1u << 1,
	REN_DoNotDirty = 1u << 2,
	REN_DontCreateRedirectors = 1u << 4,
	REN_NonTransactional = 1u << 5,
	REN_ForceGlobalUnique = 1u << 6,
	REN_SkipGeneratedClasses = 1u << 7,
};

// Port flags of text export and import.
enum EPropertyPortFlags : uint32
{
	// Combinations are plain integers here as well, and the text functions receive them as int32.
	// The highest flag is bit 24, so every combination stays positive in that type; for example
	// PPF_Delimited | PPF_IncludeTransient is 2 | 512, or 514.
	PPF_None = 0,
	PPF_Localized = 1u << 0,
	PPF_Delimited = 1u << 1,
	PPF_CheckReferences = 1u << 2,
	PPF_ExportsNotFullyQualified = 1u << 3,
	PPF_AttemptNonQualifiedSearch = 1u << 4,
	PPF_RestrictImportTypes = 1u << 5,
	PPF_ParsingDefaultProperties = 1u << 8,
	PPF_IncludeTransient = 1u << 9,
	PPF_PropertyWindow = 1u << 11,
	PPF_NoInternalArcheType = 1u << 12,
	PPF_DebugDump = 1u << 13,
	PPF_DuplicateForPIE = 1u << 14,
	PPF_SeparateDeclare = 1u << 15,
	PPF_SeparateDefine = 1u << 16,
	PPF_BlueprintDebugView = 1u << 17,
	PPF_ConsoleVariable = 1u << 18,
	PPF_UseDeprecatedProperties = 1u << 19,
	PPF_ExportCpp = 1u << 20,
	PPF_ExternalEditor = 1u << 21,
	PPF_SimpleObjectText = 1u << 22,
	PPF_SerializedAsImportText = 1u << 24,
};

// Object names used by the object system.
#define SUBOBJECT_DELIMITER TEXT(":")
// The same delimiter as a single character; the two must change together, or code that joins paths
// and code that splits them would disagree.
#define SUBOBJECT_DELIMITER_CHAR TEXT(':')
namespace UE::CoreUObject::Private
{
	// Needs no body, because the macros below name it inside sizeof, where the call is
	// type-checked but never executed.
	template <typename T>
	bool MemberNameCheck(const T&);
	// Accepts functions, so the same macros also take the name of a static member function.
	template <typename R, typename... ArgTypes>
	bool MemberNameCheck(R (*)(ArgTypes...));
}
// The compiler must resolve MemberName in ClassName, so a renamed or misspelt member breaks the
// build instead of producing a name that matches nothing. The null pointer is never dereferenced,
// since the operand of sizeof is not evaluated. The comma operator then discards the size and
// leaves the FName as the value.
#define GET_MEMBER_NAME_CHECKED(ClassName, MemberName)                                           \
	((void)sizeof(UE::CoreUObject::Private::MemberNameCheck(((ClassName*)nullptr)->MemberName)), \
		FName(TEXT(#MemberName)))
// Makes the same check but yields the string literal, which avoids creating an FName.
#define GET_MEMBER_NAME_STRING_CHECKED(ClassName, MemberName) \
	((void)sizeof(UE::CoreUObject::Private::MemberNameCheck(((ClassName*)nullptr)->MemberName)), TEXT(#MemberName))
// Takes the function's address because a non-static member function cannot be named through an
// object without calling it. An overloaded name is ambiguous here and does not compile.
#define GET_FUNCTION_NAME_CHECKED(ClassName, FunctionName) \
	((void)sizeof(&ClassName::FunctionName), FName(TEXT(#FunctionName)))
#define GET_FUNCTION_NAME_STRING_CHECKED(ClassName, FunctionName) \
	((void)sizeof(&ClassName::FunctionName), TEXT(#FunctionName))
