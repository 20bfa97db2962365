#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

#include <type_traits>

enum class EModuleLoadResult
{
	Success,
	// No library of that name in the binaries folders, and no module of that name registered by a loaded library.
	FileNotFound,
	// The library exists but does not declare the module.
	FileIncompatible,
	CouldNotBeLoadedByOS,
	FailedToInitialize,
};

CORE_API const TCHAR* LexToString(EModuleLoadResult Result);

struct FModuleStatus
{
	FString Name;
	// The library the module was loaded from; empty when it came with a library that was already in the process.
	FString FilePath;
	bool bIsLoaded = false;
	bool bIsGameModule = false;
};

typedef IModuleInterface* (*FInitializeModuleFunctionPtr)();

/**
 * Loads modules by name. A module's library is libUnrealEditor-<Name>.so in one of the binaries folders (the
 * program's own folder first); its IMPLEMENT_MODULE registers the module's factory while the library initialises.
 * Modules start in the order they load and shut down in the reverse order. Game thread only.
 */
class CORE_API FModuleManager
{
public:
	static FModuleManager& Get();

	FModuleManager(const FModuleManager&) = delete;
	FModuleManager& operator=(const FModuleManager&) = delete;

	IModuleInterface* LoadModule(const FName InModuleName);
	IModuleInterface* LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult& OutFailureReason);
	IModuleInterface& LoadModuleChecked(const FName InModuleName);

	// Shuts the module down, destroys it and releases its library. False when it was not loaded.
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	// Unloads every module that supports automatic shutdown, the last loaded first.
	void UnloadModulesAtShutdown();

	IModuleInterface* GetModule(const FName InModuleName);
	bool IsModuleLoaded(const FName InModuleName) const;
	// True when the module is registered or its library is in a binaries folder.
	bool ModuleExists(const TCHAR* ModuleName) const;
	// Loaded modules in load order, then the modules that are registered but not loaded.
	void QueryModules(TArray<FModuleStatus>& OutModuleStatuses) const;

	// Adds a folder searched for module libraries after the ones known already.
	void AddBinariesDirectory(const TCHAR* InDirectory, bool bIsGameDirectory);

	// Called by IMPLEMENT_MODULE while a module's library initialises and finalises.
	void RegisterModuleInitializer(const FName InModuleName, FInitializeModuleFunctionPtr InInitializer);
	void UnregisterModuleInitializer(const FName InModuleName, FInitializeModuleFunctionPtr InInitializer);

	template <typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName InModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(InModuleName));
	}

	template <typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(InModuleName));
	}

	template <typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName InModuleName)
	{
		IModuleInterface* Module = Get().GetModule(InModuleName);
		checkf(Module != nullptr, TEXT("Module %s is not loaded"), *InModuleName.ToString());
		return static_cast<TModuleInterface&>(*Module);
	}

	template <typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(InModuleName));
	}

private:
	FModuleManager();

	struct FImpl;
	FImpl* Impl;
};

// Registers a module's factory for the lifetime of the library that holds it.
class CORE_API FModuleInitializerRegistrant
{
public:
	FModuleInitializerRegistrant(const TCHAR* InModuleName, FInitializeModuleFunctionPtr InInitializer);
	~FModuleInitializerRegistrant();

	FModuleInitializerRegistrant(const FModuleInitializerRegistrant&) = delete;
	FModuleInitializerRegistrant& operator=(const FModuleInitializerRegistrant&) = delete;

private:
	FName ModuleName;
	FInitializeModuleFunctionPtr Initializer;
};

// A module without behaviour of its own.
class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	virtual bool IsGameModule() const override { return true; }
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)                                              \
	static_assert(std::is_base_of_v<IModuleInterface, ModuleImplClass>,                            \
		#ModuleImplClass " must derive from IModuleInterface");                                    \
	static FModuleInitializerRegistrant ModuleInitializerRegistrant##ModuleName(TEXT(#ModuleName), \
		[]() -> IModuleInterface* { return new ModuleImplClass(); });

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)
#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) \
	IMPLEMENT_MODULE(ModuleImplClass, ModuleName)
