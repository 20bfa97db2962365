/*
 * Translates the specifiers of a declaration into the text of a flag expression for generated
 * code. For properties, classes, functions, structs and enums, Translate maps the specifiers
 * through a table and copies some of them into Meta; flags that follow from the declaration itself
 * may be added before JoinFlags writes the result. These calls change the declaration, so code
 * that needs the complete metadata must read Meta after them. A second call gives the same flags
 * and metadata.
 */
#include "SpecifierFlags.h"

#include <map>
#include <strings.h>
#include <vector>

namespace HeaderTool
{
	namespace
	{
		// Orders the table keys without regard to case, so that "editanywhere" finds the
		// EditAnywhere entry. It must stay a strict ordering (< 0, not <= 0) for the map to work.
		struct FCaseless
		{
			bool operator()(const std::string& A, const std::string& B) const
			{
				return strcasecmp(A.c_str(), B.c_str()) < 0;
			}
		};

		using FFlagTable = std::map<std::string, std::vector<const char*>, FCaseless>;

		// None is the text for an empty list, because the generated code needs a valid expression
		// even when no flag is set.
		std::string JoinFlags(const std::vector<std::string>& Flags, const char* None)
		{
			if (Flags.empty())
			{
				return None;
			}
			std::string Result;
			for (const std::string& Flag : Flags)
			{
				Result += Result.empty() ? Flag : " | " + Flag;
			}
			return Result;
		}

		// Keeps the order of first insertion, which is also the order in the output. EditAnywhere
		// followed by Interp gives CPF_Edit, CPF_BlueprintVisible, CPF_Interp: the second CPF_Edit
		// is dropped.
		void AddUnique(std::vector<std::string>& Flags, const std::string& Flag)
		{
			for (const std::string& Existing : Flags)
			{
				if (Existing == Flag)
				{
					return;
				}
			}
			Flags.push_back(Flag);
		}

		// Specifiers found in Table become flags; those in MetaNames become metadata (bare ones as "true").
		std::vector<std::string> Translate(FSpecifiers& Specifiers, const FFlagTable& Table,
			const std::vector<const char*>& MetaNames)
		{
			std::vector<std::string> Flags;
			// A specifier that is in neither list adds nothing and raises no error. Entries stay
			// in Values even when they are copied to Meta, which is why the callers can still test
			// them with Has afterwards.
			for (const auto& [Key, Value] : Specifiers.Values)
			{
				const auto Found = Table.find(Key);
				if (Found != Table.end())
				{
					for (const char* Flag : Found->second)
					{
						AddUnique(Flags, Flag);
					}
				}
				for (const char* MetaName : MetaNames)
				{
					// An entry already in Meta wins, so an explicit meta=(Category=...) is not
					// replaced by a Category specifier, and the first of two Category specifiers
					// counts.
					if (strcasecmp(Key.c_str(), MetaName) == 0 && !Specifiers.HasMeta(MetaName))
					{
						Specifiers.SetMeta(MetaName, Value.empty() ? "true" : Value);
					}
				}
			}
			return Flags;
		}
	}

	std::string PropertyFlags(FPropertyDecl& Property)
	{
		static const FFlagTable Table = {
			{"EditAnywhere", {"CPF_Edit"}},
			{"EditDefaultsOnly", {"CPF_Edit", "CPF_DisableEditOnInstance"}},
			{"EditInstanceOnly", {"CPF_Edit", "CPF_DisableEditOnTemplate"}},
			{"VisibleAnywhere", {"CPF_Edit", "CPF_EditConst"}},
			{"VisibleDefaultsOnly", {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"}},
			{"VisibleInstanceOnly", {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"}},
			{"BlueprintReadWrite", {"CPF_BlueprintVisible"}},
			{"BlueprintReadOnly", {"CPF_BlueprintVisible", "CPF_BlueprintReadOnly"}},
			{"BlueprintAssignable", {"CPF_BlueprintAssignable"}},
			{"BlueprintCallable", {"CPF_BlueprintCallable"}},
			{"BlueprintAuthorityOnly", {"CPF_BlueprintAuthorityOnly"}},
			{"Transient", {"CPF_Transient"}},
			{"DuplicateTransient", {"CPF_DuplicateTransient"}},
			{"NonTransactional", {"CPF_NonTransactional"}},
			{"SaveGame", {"CPF_SaveGame"}},
			{"Config", {"CPF_Config"}},
			{"GlobalConfig", {"CPF_Config", "CPF_GlobalConfig"}},
			{"Instanced", {"CPF_InstancedReference", "CPF_ExportObject"}},
			{"Export", {"CPF_ExportObject"}},
			{"AdvancedDisplay", {"CPF_AdvancedDisplay"}},
			{"SimpleDisplay", {"CPF_SimpleDisplay"}},
			{"EditFixedSize", {"CPF_EditFixedSize"}},
			{"NoClear", {"CPF_NoClear"}},
			{"Interp", {"CPF_Edit", "CPF_BlueprintVisible", "CPF_Interp"}},
			{"AssetRegistrySearchable", {"CPF_AssetRegistrySearchable"}},
			{"Replicated", {"CPF_Net"}},
			{"ReplicatedUsing", {"CPF_Net", "CPF_RepNotify"}},
			{"NotReplicated", {"CPF_RepSkip"}},
			{"SkipSerialization", {"CPF_SkipSerialization"}},
			{"TextExportTransient", {"CPF_TextExportTransient"}},
		};
		std::vector<std::string> Flags = Translate(Property.Specifiers, Table, {"Category"});
		// Instanced implies EditInline metadata besides its flags, unless the declaration already
		// gives a value of its own.
		if (Property.Specifiers.Has("Instanced") && !Property.Specifiers.HasMeta("EditInline"))
		{
			Property.Specifiers.SetMeta("EditInline", "true");
		}
		if (Property.bEditorOnly)
		{
			AddUnique(Flags, "CPF_EditorOnly");
		}
		const std::string Suffix = "_DEPRECATED";
		// The strict size test keeps the offset below from wrapping around and excludes a name
		// that is nothing but the suffix. For "Health_DEPRECATED", 17 characters less 11 gives
		// offset 6, where the suffix starts.
		if (Property.Name.size() > Suffix.size()
			&& Property.Name.compare(Property.Name.size() - Suffix.size(), Suffix.size(), Suffix) == 0)
		{
			AddUnique(Flags, "CPF_Deprecated");
		}
		return JoinFlags(Flags, "CPF_None");
	}

	std::string ClassFlags(FTypeDecl& Type)
	{
		static const FFlagTable Table = {
			{"Abstract", {"CLASS_Abstract"}},
			{"DefaultConfig", {"CLASS_DefaultConfig"}},
			{"GlobalUserConfig", {"CLASS_GlobalUserConfig"}},
			{"ProjectUserConfig", {"CLASS_ProjectUserConfig"}},
			{"Config", {"CLASS_Config"}},
			{"Transient", {"CLASS_Transient"}},
			{"EditInlineNew", {"CLASS_EditInlineNew"}},
			{"CollapseCategories", {"CLASS_CollapseCategories"}},
			{"NotPlaceable", {"CLASS_NotPlaceable"}},
			{"Deprecated", {"CLASS_Deprecated"}},
			{"HideDropdown", {"CLASS_HideDropDown"}},
			{"MinimalAPI", {"CLASS_MinimalAPI"}},
			{"Const", {"CLASS_Const"}},
		};
		std::vector<std::string> Flags = Translate(Type.Specifiers, Table,
			{"BlueprintType", "ClassGroup", "HideCategories", "ShowCategories", "AutoExpandCategories",
				"AutoCollapseCategories", "HideFunctions", "DisplayName"});
		// An explicit IsBlueprintBase entry turns off both defaults, so BlueprintType is not added
		// here either.
		if (Type.Specifiers.Has("Blueprintable") && !Type.Specifiers.HasMeta("IsBlueprintBase"))
		{
			Type.Specifiers.SetMeta("IsBlueprintBase", "true");
			Type.Specifiers.SetMeta("BlueprintType", "true");
		}
		// Placed after the Blueprintable step so that NotBlueprintable wins when both are given.
		// It also overrides an explicit IsBlueprintBase entry, but leaves a BlueprintType set
		// above in place.
		if (Type.Specifiers.Has("NotBlueprintable"))
		{
			Type.Specifiers.SetMeta("IsBlueprintBase", "false");
		}
		// Applies to the UINTERFACE type alone; its NativeInterface half does not get this flag
		// here.
		if (Type.Kind == ETypeKind::Interface)
		{
			AddUnique(Flags, "CLASS_Interface");
		}
		AddUnique(Flags, "CLASS_Native");
		return JoinFlags(Flags, "CLASS_None");
	}

	std::string FunctionFlags(FFunctionDecl& Function)
	{
		static const FFlagTable Table = {
			{"BlueprintCallable", {"FUNC_BlueprintCallable"}},
			{"BlueprintPure", {"FUNC_BlueprintCallable", "FUNC_BlueprintPure"}},
			{"BlueprintImplementableEvent", {"FUNC_BlueprintEvent", "FUNC_Event"}},
			{"BlueprintNativeEvent", {"FUNC_BlueprintEvent", "FUNC_Event"}},
			{"BlueprintAuthorityOnly", {"FUNC_BlueprintAuthorityOnly"}},
			{"BlueprintCosmetic", {"FUNC_BlueprintCosmetic"}},
			{"Exec", {"FUNC_Exec"}},
		};
		std::vector<std::string> Flags =
			Translate(Function.Specifiers, Table, {"Category", "CallInEditor", "CustomThunk"});
		// A const callable member is a pure node unless it says BlueprintPure = false; that keeps it callable.
		const bool bPureSpecified = Function.Specifiers.Has("BlueprintPure");
		// The table adds both the callable and the pure flag for BlueprintPure whatever its value,
		// so "false" has to take the pure one out again. BlueprintPure = false on a non-static,
		// non-const function without parameters gives "FUNC_BlueprintCallable | FUNC_Native". A
		// bare BlueprintPure has an empty value and stays pure.
		if (bPureSpecified && strcasecmp(Function.Specifiers.Get("BlueprintPure").c_str(), "false") == 0)
		{
			std::erase(Flags, std::string("FUNC_BlueprintPure"));
		}
		else if (!bPureSpecified && Function.bConst && Function.Specifiers.Has("BlueprintCallable"))
		{
			AddUnique(Flags, "FUNC_BlueprintPure");
		}
		// BlueprintNativeEvent shares its table flags with BlueprintImplementableEvent;
		// FUNC_Native is what tells the two apart in the result.
		if (!Function.Specifiers.Has("BlueprintImplementableEvent"))
		{
			AddUnique(Flags, "FUNC_Native");
		}
		if (Function.bStatic)
		{
			AddUnique(Flags, "FUNC_Static");
		}
		if (Function.bConst)
		{
			AddUnique(Flags, "FUNC_Const");
		}
		// One matching parameter is enough to set a flag for the whole function, and further ones
		// add nothing.
		for (const FParamDecl& Param : Function.Params)
		{
			if (Param.bOut)
			{
				AddUnique(Flags, "FUNC_HasOutParms");
			}
			if (!Param.Default.empty())
			{
				AddUnique(Flags, "FUNC_HasDefaults");
			}
		}
		return JoinFlags(Flags, "FUNC_None");
	}

	std::string StructFlags(FTypeDecl& Type)
	{
		static const FFlagTable Table = {
			{"Atomic", {"STRUCT_Atomic"}},
			{"Immutable", {"STRUCT_Atomic", "STRUCT_Immutable"}},
		};
		// Immutable already includes STRUCT_Atomic, so giving Atomic as well does not change the
		// set of flags.
		std::vector<std::string> Flags = Translate(Type.Specifiers, Table, {"BlueprintType", "DisplayName"});
		AddUnique(Flags, "STRUCT_Native");
		return JoinFlags(Flags, "STRUCT_NoFlags");
	}

	// No flag is added unconditionally here, so an enum without the Flags specifier yields
	// "EEnumFlags::None".
	std::string EnumFlags(FEnumDecl& Enum)
	{
		static const FFlagTable Table = {
			{"Flags", {"EEnumFlags::Flags"}},
		};
		std::vector<std::string> Flags = Translate(Enum.Specifiers, Table, {"BlueprintType", "DisplayName"});
		return JoinFlags(Flags, "EEnumFlags::None");
	}

	// Works from the parsed booleans alone and leaves the parameter unchanged. A const reference
	// with bOut unset gives "CPF_Parm | CPF_ReferenceParm | CPF_ConstParm". The names are distinct
	// and each is added at most once, so plain push_back is enough.
	std::string ParamFlags(const FParamDecl& Param)
	{
		std::vector<std::string> Flags = {"CPF_Parm"};
		if (Param.bOut)
		{
			Flags.push_back("CPF_OutParm");
		}
		if (Param.bReference)
		{
			Flags.push_back("CPF_ReferenceParm");
		}
		if (Param.bConst)
		{
			Flags.push_back("CPF_ConstParm");
		}
		return JoinFlags(Flags, "CPF_None");
	}
}
