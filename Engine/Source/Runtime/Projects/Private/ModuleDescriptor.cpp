/*
 * Converts loading phase and host type names to enum values and back, and loads the modules of a
 * list that belong to a given phase. Two name tables, indexed by enum value, serve both directions
 * of the conversion. LoadModulesForPhase filters by phase, platform and host type, then hands what
 * is left to the module manager.
 */
#include "ModuleDescriptor.h"

namespace
{
	const TCHAR* const LoadingPhaseNames[] = {
		TEXT("EarliestPossible"),
		TEXT("PostConfigInit"),
		TEXT("PostSplashScreen"),
		TEXT("PreEarlyLoadingScreen"),
		TEXT("PreLoadingScreen"),
		TEXT("PreDefault"),
		TEXT("Default"),
		TEXT("PostDefault"),
		TEXT("PostEngineInit"),
		TEXT("None"),
	};
	// The size check catches a name added on one side only. Two swapped names still compile, so
	// the order must be kept equal to the enum's by hand.
	static_assert(UE_ARRAY_COUNT(LoadingPhaseNames) == ELoadingPhase::Max);

	const TCHAR* const HostTypeNames[] = {
		TEXT("Runtime"),
		TEXT("RuntimeNoCommandlet"),
		TEXT("RuntimeAndProgram"),
		TEXT("CookedOnly"),
		TEXT("UncookedOnly"),
		TEXT("Developer"),
		TEXT("DeveloperTool"),
		TEXT("Editor"),
		TEXT("EditorNoCommandlet"),
		TEXT("EditorAndProgram"),
		TEXT("Program"),
		TEXT("ServerOnly"),
		TEXT("ClientOnly"),
		TEXT("ClientOnlyNoCommandlet"),
	};
	static_assert(UE_ARRAY_COUNT(HostTypeNames) == EHostType::Max);

	template <int32 Count>
	int32 IndexOfName(const TCHAR* const (&Names)[Count], const TCHAR* Text)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (FCString::Stricmp(Names[Index], Text) == 0)
			{
				return Index;
			}
		}
		// Count equals Max for both tables, so a miss turns into Max after the cast: "default"
		// gives 6, which is Default, while an unknown phase gives 10, which is Max.
		return Count;
	}
}

ELoadingPhase::Type ELoadingPhase::FromString(const TCHAR* Text)
{
	return static_cast<Type>(IndexOfName(LoadingPhaseNames, Text));
}

const TCHAR* ELoadingPhase::ToString(const Type Value)
{
	// Max has no entry in the table, so it must be caught before indexing.
	return Value < Max ? LoadingPhaseNames[Value] : TEXT("Max");
}

EHostType::Type EHostType::FromString(const TCHAR* Text)
{
	return static_cast<Type>(IndexOfName(HostTypeNames, Text));
}

const TCHAR* EHostType::ToString(const Type Value)
{
	return Value < Max ? HostTypeNames[Value] : TEXT("Max");
}

bool FModuleDescriptor::IsCompiledInCurrentConfiguration() const
{
	const TCHAR* const Platform = TEXT("Win64");
	// The deny list wins: with Win64 in both lists the result is false.
	return (PlatformAllowList.IsEmpty() || PlatformAllowList.Contains(Platform))
		&& !PlatformDenyList.Contains(Platform);
}

bool FModuleDescriptor::IsLoadedInCurrentConfiguration() const
{
	// The host is the editor: it loads what a game loads plus the editor and developer modules, and no programs'.
	switch (Type)
	{
	case EHostType::Runtime:
	case EHostType::RuntimeNoCommandlet:
	case EHostType::RuntimeAndProgram:
	case EHostType::UncookedOnly:
	case EHostType::Developer:
	case EHostType::DeveloperTool:
	case EHostType::Editor:
	case EHostType::EditorNoCommandlet:
	case EHostType::EditorAndProgram:
	case EHostType::ClientOnly:
	case EHostType::ClientOnlyNoCommandlet:
	case EHostType::ServerOnly:
		return true;
	// CookedOnly, Program and Max end here; Max is what FromString gives for an unknown name.
	default:
		return false;
	}
}

void FModuleDescriptor::LoadModulesForPhase(ELoadingPhase::Type LoadingPhase, const TArray<FModuleDescriptor>& Modules,
	TMap<FName, EModuleLoadResult>& ModuleLoadErrors)
{
	for (const FModuleDescriptor& Module : Modules)
	{
		if (Module.LoadingPhase != LoadingPhase || !Module.IsCompiledInCurrentConfiguration()
			|| !Module.IsLoadedInCurrentConfiguration())
		{
			continue;
		}
		EModuleLoadResult Result = EModuleLoadResult::Success;
		FModuleManager::Get().LoadModuleWithFailureReason(Module.Name, Result);
		// A failure is recorded and the loop goes on, so one bad module does not hold back those
		// after it.
		if (Result != EModuleLoadResult::Success)
		{
			ModuleLoadErrors.Add(Module.Name, Result);
		}
	}
}
