/*
 * Finds, starts and unloads modules that live in shared libraries on Linux. A load searches the
 * listed folders for the library, opens it, looks up the initializer registered under the module's
 * name, creates the instance and starts it. Initializers arrive through
 * FModuleInitializerRegistrant objects, whose constructors call back into the manager, often in
 * the middle of a load. The lists of initializers, loaded modules and folders sit in one FImpl
 * behind a recursive lock. Shutdown walks the loaded modules in the reverse of the order in which
 * their start-ups finished.
 */
#include "Modules/ModuleManager.h"
#include "Containers/StringConv.h"
#include "Logging/LogMacros.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All);

namespace
{
	// Owns the instance but not the library: destroying a record deletes the module and leaves
	// LibraryHandle open, so whoever drops a record must also call dlclose, and only after the
	// instance is gone.
	struct FLoadedModule
	{
		FName Name;
		std::unique_ptr<IModuleInterface> Module;
		// Stays null, with FilePath empty, when the initializer was registered already and no
		// library file was found.
		void* LibraryHandle = nullptr;
		FString FilePath;
		// Assigned when StartupModule has returned, so that modules a start-up loads come first.
		int32 LoadOrder = INT32_MAX;
	};

	struct FModuleInitializer
	{
		FName Name;
		FInitializeModuleFunctionPtr Initializer = nullptr;
	};

	// "Core" becomes "libUnrealEditor-Core.so".
	FString LibraryFileName(const FName& ModuleName)
	{
		return FString(TEXT("libUnrealEditor-")) + ModuleName.ToString() + TEXT(".so");
	}

	FString ProgramDirectory()
	{
		std::error_code Error;
		// The link names the running executable, so the result does not depend on the working
		// directory. On an error the string is empty and the constructor adds no folder.
		const std::filesystem::path Program = std::filesystem::read_symlink("/proc/self/exe", Error);
		return Error ? FString() : FString(UTF8_TO_TCHAR(Program.parent_path().string().c_str()));
	}

	// Names are case-insensitive but the file system is not, so a folder is searched without case when the exact
	// spelling is missing.
	FString FindFileInDirectory(const FString& Directory, const FString& FileName)
	{
		const std::filesystem::path Dir(TCHAR_TO_UTF8(*Directory));
		std::error_code Error;
		if (std::filesystem::is_regular_file(Dir / TCHAR_TO_UTF8(*FileName), Error))
		{
			return Directory / FileName;
		}
		// Passing Error makes a missing or unreadable folder give an empty range instead of an
		// exception, so the search falls through to the empty result.
		for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Dir, Error))
		{
			const FString EntryName(UTF8_TO_TCHAR(Entry.path().filename().string().c_str()));
			if (EntryName.Equals(FileName, ESearchCase::IgnoreCase) && Entry.is_regular_file(Error))
			{
				// The spelling on disk is returned, not the requested one, because dlopen needs
				// the real path: a request for "libUnrealEditor-core.so" may yield
				// "libUnrealEditor-Core.so".
				return Directory / EntryName;
			}
		}
		return FString();
	}
}

const TCHAR* LexToString(EModuleLoadResult Result)
{
	switch (Result)
	{
	case EModuleLoadResult::Success:
		return TEXT("Success");
	case EModuleLoadResult::FileNotFound:
		return TEXT("FileNotFound");
	case EModuleLoadResult::FileIncompatible:
		return TEXT("FileIncompatible");
	case EModuleLoadResult::CouldNotBeLoadedByOS:
		return TEXT("CouldNotBeLoadedByOS");
	case EModuleLoadResult::FailedToInitialize:
		return TEXT("FailedToInitialize");
	}
	// Reached only by a value outside the enumerators above. Without a default case, the compiler
	// can warn when a new enumerator has no text.
	return TEXT("Unknown");
}

// The Find functions take no lock themselves: callers hold Mutex for the call and for as long as
// they use a returned record.
struct FModuleManager::FImpl
{
	// Libraries register their modules from whatever thread opens them, and re-enter while a load holds the lock.
	mutable std::recursive_mutex Mutex;
	std::vector<FModuleInitializer> Initializers;
	// Held by pointer so that a record keeps its address when a nested load grows the vector.
	std::vector<std::unique_ptr<FLoadedModule>> Modules;
	// Searched from front to back and the first match wins, so the program's own folder, when
	// known, goes before added ones.
	std::vector<FString> BinariesDirectories;
	int32 NextLoadOrder = 0;

	FLoadedModule* FindLoaded(const FName& Name) const
	{
		for (const std::unique_ptr<FLoadedModule>& Loaded : Modules)
		{
			if (Loaded->Name == Name)
			{
				return Loaded.get();
			}
		}
		return nullptr;
	}

	FInitializeModuleFunctionPtr FindInitializer(const FName& Name) const
	{
		for (const FModuleInitializer& Entry : Initializers)
		{
			if (Entry.Name == Name)
			{
				return Entry.Initializer;
			}
		}
		return nullptr;
	}

	FString FindLibrary(const FName& Name) const
	{
		const FString FileName = LibraryFileName(Name);
		for (const FString& Directory : BinariesDirectories)
		{
			const FString Found = FindFileInDirectory(Directory, FileName);
			if (!Found.IsEmpty())
			{
				return Found;
			}
		}
		return FString();
	}
};

FModuleManager& FModuleManager::Get()
{
	// Never destroyed: libraries unregister their modules while the process exits, in no particular order.
	static FModuleManager* Manager = new FModuleManager();
	return *Manager;
}

FModuleManager::FModuleManager() : Impl(new FImpl())
{
	const FString ProgramDir = ProgramDirectory();
	if (!ProgramDir.IsEmpty())
	{
		Impl->BinariesDirectories.push_back(ProgramDir);
	}
}

// Null means failure. The reason is dropped here, but each failure path has logged a warning.
IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	EModuleLoadResult Ignored;
	return LoadModuleWithFailureReason(InModuleName, Ignored);
}

// For callers that cannot go on without the module: a failed load trips the check instead of
// returning null.
IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module != nullptr, TEXT("Unable to load module %s"), *InModuleName.ToString());
	return *Module;
}

IModuleInterface* FModuleManager::LoadModuleWithFailureReason(const FName InModuleName,
	EModuleLoadResult& OutFailureReason)
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	OutFailureReason = EModuleLoadResult::Success;
	// A module still inside StartupModule is found here too, since its record is added before the
	// call. Two modules that load each other therefore get the partly started instance instead of
	// recursing without end.
	if (FLoadedModule* Existing = Impl->FindLoaded(InModuleName))
	{
		return Existing->Module.get();
	}

	// Open the library even when the module is registered already, so that unloading releases what loading took.
	const FString FilePath = Impl->FindLibrary(InModuleName);
	void* LibraryHandle = nullptr;
	if (!FilePath.IsEmpty())
	{
		// RTLD_NOW resolves the functions at once, so a missing symbol fails the load here and not
		// at some later call. RTLD_LOCAL keeps the library's symbols from satisfying those of
		// libraries opened later. Static constructors run inside this call, and registrants among
		// them re-enter the lock.
		LibraryHandle = dlopen(TCHAR_TO_UTF8(*FilePath), RTLD_NOW | RTLD_LOCAL);
		if (!LibraryHandle)
		{
			UE_LOG(LogModuleManager, Warning, TEXT("Unable to load module '%s' from '%s': %hs"),
				*InModuleName.ToString(), *FilePath, dlerror());
			OutFailureReason = EModuleLoadResult::CouldNotBeLoadedByOS;
			return nullptr;
		}
	}

	// Must come after dlopen, which is what lets a new library register. Without a library the
	// lookup can still succeed, for a module whose registrant is already in the process.
	const FInitializeModuleFunctionPtr Initializer = Impl->FindInitializer(InModuleName);
	if (!Initializer)
	{
		// An open library tells the two failures apart: the file exists but registered nothing
		// under this name, or there was no file at all.
		if (LibraryHandle)
		{
			dlclose(LibraryHandle);
			UE_LOG(LogModuleManager, Warning, TEXT("'%s' does not declare module '%s' (no IMPLEMENT_MODULE)"),
				*FilePath, *InModuleName.ToString());
			OutFailureReason = EModuleLoadResult::FileIncompatible;
		}
		else
		{
			UE_LOG(LogModuleManager, Warning, TEXT("No library found for module '%s' (%s)"), *InModuleName.ToString(),
				*LibraryFileName(InModuleName));
			OutFailureReason = EModuleLoadResult::FileNotFound;
		}
		return nullptr;
	}

	std::unique_ptr<FLoadedModule> Loaded = std::make_unique<FLoadedModule>();
	Loaded->Name = InModuleName;
	// The record takes ownership of what the initializer returns.
	Loaded->Module.reset(Initializer());
	Loaded->LibraryHandle = LibraryHandle;
	Loaded->FilePath = FilePath;
	if (!Loaded->Module)
	{
		if (LibraryHandle)
		{
			// Balances the dlopen above, as no record will remain to release the handle.
			dlclose(LibraryHandle);
		}
		UE_LOG(LogModuleManager, Warning, TEXT("Module '%s' could not be created"), *InModuleName.ToString());
		OutFailureReason = EModuleLoadResult::FailedToInitialize;
		return nullptr;
	}

	// Listed before it starts, so that code run by StartupModule can already find the module by
	// name.
	FLoadedModule& Added = *Impl->Modules.emplace_back(std::move(Loaded));
	Added.Module->StartupModule();
	// If A's start-up loads B, B returns first and gets 0, then A gets 1. Shutdown goes from high
	// to low, so A is unloaded while B still exists.
	Added.LoadOrder = Impl->NextLoadOrder++;
	return Added.Module.get();
}

// False only when the module is not loaded. A library that cannot be released is logged, and the
// result is still true.
bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	FLoadedModule* Loaded = Impl->FindLoaded(InModuleName);
	if (!Loaded)
	{
		return false;
	}

	// The record is still listed during this call, so GetModule keeps finding the module while it
	// shuts down.
	Loaded->Module->ShutdownModule();

	// The shutdown may have loaded or unloaded other modules, so the record is looked up again.
	const auto Found = std::find_if(Impl->Modules.begin(), Impl->Modules.end(),
		[Loaded](const std::unique_ptr<FLoadedModule>& Entry) { return Entry.get() == Loaded; });
	// A nested call has already removed the record, which leaves nothing to release here.
	if (Found == Impl->Modules.end())
	{
		return true;
	}
	// Taken off the list before the instance is destroyed, so a lookup made from its destructor
	// cannot return it.
	std::unique_ptr<FLoadedModule> Removed = std::move(*Found);
	Impl->Modules.erase(Found);

	// The module's code lives in its library: destroy the instance before the library goes.
	Removed->Module.reset();
	// Closing the last reference runs the library's static destructors, whose registrants re-enter
	// the lock to unregister.
	if (Removed->LibraryHandle && dlclose(Removed->LibraryHandle) != 0)
	{
		UE_LOG(LogModuleManager, Warning, TEXT("Unable to release the library of module '%s': %hs"),
			*InModuleName.ToString(), dlerror());
	}
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	// Names are kept, not pointers, because a callback or an unload may remove other modules on
	// the list. Each step below looks its module up again.
	std::vector<FName> Order;
	{
		std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
		std::vector<FLoadedModule*> Sorted;
		for (const std::unique_ptr<FLoadedModule>& Loaded : Impl->Modules)
		{
			Sorted.push_back(Loaded.get());
		}
		// Descending, so modules go before those that their start-up loaded. One that is still
		// starting holds INT32_MAX and comes first.
		std::stable_sort(Sorted.begin(), Sorted.end(),
			[](const FLoadedModule* A, const FLoadedModule* B) { return A->LoadOrder > B->LoadOrder; });
		for (FLoadedModule* Loaded : Sorted)
		{
			// Modules that decline automatic shutdown are left loaded.
			if (Loaded->Module->SupportsAutomaticShutdown())
			{
				Order.push_back(Loaded->Name);
			}
		}
	}

	// This pass finishes before the first unload below, so a callback can still call into the
	// other modules on the list.
	for (const FName& Name : Order)
	{
		if (IModuleInterface* Module = GetModule(Name))
		{
			Module->PreUnloadCallback();
		}
	}
	for (const FName& Name : Order)
	{
		UnloadModule(Name, true);
	}
}

// The lock covers the lookup only: the pointer is good until the module is unloaded.
IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	FLoadedModule* Loaded = Impl->FindLoaded(InModuleName);
	return Loaded ? Loaded->Module.get() : nullptr;
}

// Also true while the module is inside StartupModule or ShutdownModule, as it is listed during
// both.
bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	return Impl->FindLoaded(InModuleName) != nullptr;
}

// Looks for an initializer or a library file without opening anything, so a true result does not
// promise that loading will succeed.
bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	const FName Name(ModuleName);
	return Impl->FindInitializer(Name) != nullptr || !Impl->FindLibrary(Name).IsEmpty();
}

// Replaces the caller's array with the loaded modules in load order, followed by those registered
// but not loaded, which carry only a name. Libraries that merely lie in a folder are not reported.
void FModuleManager::QueryModules(TArray<FModuleStatus>& OutModuleStatuses) const
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	std::vector<const FLoadedModule*> Sorted;
	for (const std::unique_ptr<FLoadedModule>& Loaded : Impl->Modules)
	{
		Sorted.push_back(Loaded.get());
	}
	std::stable_sort(Sorted.begin(), Sorted.end(),
		[](const FLoadedModule* A, const FLoadedModule* B) { return A->LoadOrder < B->LoadOrder; });

	OutModuleStatuses.Reset();
	for (const FLoadedModule* Loaded : Sorted)
	{
		FModuleStatus Status;
		Status.Name = Loaded->Name.ToString();
		Status.FilePath = Loaded->FilePath;
		Status.bIsLoaded = true;
		Status.bIsGameModule = Loaded->Module->IsGameModule();
		OutModuleStatuses.Add(MoveTemp(Status));
	}
	for (const FModuleInitializer& Entry : Impl->Initializers)
	{
		if (!Impl->FindLoaded(Entry.Name))
		{
			FModuleStatus Status;
			Status.Name = Entry.Name.ToString();
			OutModuleStatuses.Add(MoveTemp(Status));
		}
	}
}

void FModuleManager::AddBinariesDirectory(const TCHAR* InDirectory, bool bIsGameDirectory)
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	const FString Directory(InDirectory);
	// A folder that is listed already keeps its place in the search order.
	if (std::find(Impl->BinariesDirectories.begin(), Impl->BinariesDirectories.end(), Directory)
		== Impl->BinariesDirectories.end())
	{
		Impl->BinariesDirectories.push_back(Directory);
	}
}

void FModuleManager::RegisterModuleInitializer(const FName InModuleName, FInitializeModuleFunctionPtr InInitializer)
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	if (Impl->FindInitializer(InModuleName))
	{
		UE_LOG(LogModuleManager, Error, TEXT("Module '%s' is declared by more than one library; the first one is kept"),
			*InModuleName.ToString());
		return;
	}
	Impl->Initializers.push_back({InModuleName, InInitializer});
}

void FModuleManager::UnregisterModuleInitializer(const FName InModuleName, FInitializeModuleFunctionPtr InInitializer)
{
	std::lock_guard<std::recursive_mutex> Lock(Impl->Mutex);
	// The function must match as well as the name: a library whose duplicate registration was
	// refused also unregisters when it goes, and must not take the first library's entry with it.
	std::erase_if(Impl->Initializers, [&](const FModuleInitializer& Entry)
	{ return Entry.Name == InModuleName && Entry.Initializer == InInitializer; });
}

// Ties the registration to this object's lifetime: a static instance in a library registers during
// dlopen and unregisters when the library is unloaded.
FModuleInitializerRegistrant::FModuleInitializerRegistrant(const TCHAR* InModuleName,
	FInitializeModuleFunctionPtr InInitializer)
	: ModuleName(InModuleName), Initializer(InInitializer)
{
	FModuleManager::Get().RegisterModuleInitializer(ModuleName, Initializer);
}

FModuleInitializerRegistrant::~FModuleInitializerRegistrant()
{
	FModuleManager::Get().UnregisterModuleInitializer(ModuleName, Initializer);
}
