#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "CoreGlobals.h"

#include <atomic>
#include <mutex>

/** Flags of a console variable. The high byte says who set its value last; a lower priority cannot override it. */
enum EConsoleVariableFlags
{
	ECVF_FlagMask = 0x0000ffff,
	ECVF_Default = 0x0,
	ECVF_Cheat = 0x1,
	// The console cannot change the value; code still can.
	ECVF_ReadOnly = 0x4,
	ECVF_Unregistered = 0x8,
	ECVF_CreatedFromIni = 0x10,
	ECVF_RenderThreadSafe = 0x20,
	ECVF_Scalability = 0x40,
	ECVF_ScalabilityGroup = 0x80,
	ECVF_Preview = 0x100,

	ECVF_SetByMask = 0xff000000,
	ECVF_SetByConstructor = 0x00000000,
	ECVF_SetByScalability = 0x01000000,
	ECVF_SetByGameSetting = 0x02000000,
	ECVF_SetByProjectSetting = 0x03000000,
	ECVF_SetBySystemSettingsIni = 0x04000000,
	ECVF_SetByDeviceProfile = 0x05000000,
	ECVF_SetByGameOverride = 0x06000000,
	ECVF_SetByConsoleVariablesIni = 0x07000000,
	ECVF_SetByCommandline = 0x08000000,
	ECVF_SetByCode = 0x09000000,
	ECVF_SetByConsole = 0x0A000000,
};

class IConsoleVariable;

/**
 * The value of a console variable as its readers see it: one value for every thread, changed at once by Set, so a
 * change is seen from the next read on.
 */
template <typename T>
class TConsoleVariableData
{
public:
	explicit TConsoleVariableData(const T& DefaultValue) : Value(DefaultValue) {}

	T GetValueOnGameThread() const
	{
		check(IsInGameThread());
		return Value.load();
	}
	T GetValueOnRenderThread() const { return Value.load(); }
	T GetValueOnAnyThread(bool bForceGameThread = false) const { return Value.load(); }
	void Set(const T& InValue) { Value.store(InValue); }

private:
	std::atomic<T> Value;
};

template <>
class TConsoleVariableData<FString>
{
public:
	explicit TConsoleVariableData(const FString& DefaultValue) : Value(DefaultValue) {}

	FString GetValueOnGameThread() const
	{
		check(IsInGameThread());
		return GetValueOnAnyThread();
	}
	FString GetValueOnRenderThread() const { return GetValueOnAnyThread(); }
	FString GetValueOnAnyThread(bool bForceGameThread = false) const
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		return Value;
	}
	void Set(const FString& InValue)
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		Value = InValue;
	}

private:
	mutable std::mutex Mutex;
	FString Value;
};

class CORE_API IConsoleObject
{
public:
	virtual ~IConsoleObject() = default;

	virtual const TCHAR* GetHelp() const = 0;
	virtual void SetHelp(const TCHAR* Value) = 0;
	virtual EConsoleVariableFlags GetFlags() const = 0;
	virtual void SetFlags(const EConsoleVariableFlags Value) = 0;
	void ClearFlags(const EConsoleVariableFlags Value)
	{
		SetFlags(static_cast<EConsoleVariableFlags>(GetFlags() & ~Value));
	}
	bool TestFlags(const EConsoleVariableFlags Value) const { return (GetFlags() & Value) != 0; }

	virtual IConsoleVariable* AsVariable() { return nullptr; }
};

class CORE_API IConsoleVariable : public IConsoleObject
{
public:
	/**
	 * Sets the value from text (numbers for int32 and float, "true"/"on"/"yes" or a number for bool). Ignored when
	 * SetBy has a lower priority than whoever set the value last, or when the console sets a read-only variable.
	 */
	virtual void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
	void Set(bool InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode)
	{
		Set(InValue ? TEXT("1") : TEXT("0"), SetBy);
	}
	void Set(int32 InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::FromInt(InValue), SetBy); }
	void Set(float InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode)
	{
		Set(*FString::SanitizeFloat(InValue), SetBy);
	}
	void Set(double InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(static_cast<float>(InValue), SetBy); }
	void Set(const FString& InValue, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*InValue, SetBy); }

	// The value converted to the asked type, whatever the variable's own type.
	virtual bool GetBool() const = 0;
	virtual int32 GetInt() const = 0;
	virtual float GetFloat() const = 0;
	virtual FString GetString() const = 0;
	void GetValue(bool& OutValue) const { OutValue = GetBool(); }
	void GetValue(int32& OutValue) const { OutValue = GetInt(); }
	void GetValue(float& OutValue) const { OutValue = GetFloat(); }
	void GetValue(FString& OutValue) const { OutValue = GetString(); }

	// The typed value, when the variable holds that type (null otherwise, and for variables bound to a reference).
	virtual TConsoleVariableData<bool>* AsVariableBool() { return nullptr; }
	virtual TConsoleVariableData<int32>* AsVariableInt() { return nullptr; }
	virtual TConsoleVariableData<float>* AsVariableFloat() { return nullptr; }
	virtual TConsoleVariableData<FString>* AsVariableString() { return nullptr; }

	IConsoleVariable* AsVariable() override { return this; }
};

/** The registry of console variables. Names ignore case. Safe to use from any thread. */
class CORE_API IConsoleManager
{
public:
	static IConsoleManager& Get();
	virtual ~IConsoleManager() = default;

	// A name that is taken already keeps its variable (an ensure reports it), which is returned.
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default) = 0;
	IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const TCHAR* DefaultValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default)
	{
		return RegisterConsoleVariable(Name, FString(DefaultValue), Help, Flags);
	}

	// A variable that reads and writes the referenced value (which must outlive it); for the game thread.
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default) = 0;
	virtual IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help,
		uint32 Flags = ECVF_Default) = 0;

	// Removes the object and deletes it; pointers to it are invalid afterwards.
	virtual void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState = true) = 0;
	virtual void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState = true) = 0;

	virtual IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls = true) const = 0;
	IConsoleVariable* FindConsoleVariable(const TCHAR* Name, bool bTrackFrequentCalls = true) const
	{
		IConsoleObject* Object = FindConsoleObject(Name, bTrackFrequentCalls);
		return Object ? Object->AsVariable() : nullptr;
	}
	TConsoleVariableData<int32>* FindTConsoleVariableDataInt(const TCHAR* Name) const
	{
		IConsoleVariable* Variable = FindConsoleVariable(Name);
		return Variable ? Variable->AsVariableInt() : nullptr;
	}
	TConsoleVariableData<float>* FindTConsoleVariableDataFloat(const TCHAR* Name) const
	{
		IConsoleVariable* Variable = FindConsoleVariable(Name);
		return Variable ? Variable->AsVariableFloat() : nullptr;
	}
};

/** Registers a console object for the lifetime of this object (a module's static data: registered while it is loaded). */
class CORE_API FAutoConsoleObject
{
public:
	FAutoConsoleObject(const FAutoConsoleObject&) = delete;
	FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;

protected:
	explicit FAutoConsoleObject(IConsoleObject* InTarget) : Target(InTarget) { check(Target != nullptr); }
	~FAutoConsoleObject();

	IConsoleVariable* AsVariable() const { return Target->AsVariable(); }

private:
	IConsoleObject* Target;
};

namespace UE::Core::Private
{
	template <typename T>
	TConsoleVariableData<T>* GetConsoleVariableData(IConsoleVariable* Variable);
	template <>
	inline TConsoleVariableData<bool>* GetConsoleVariableData<bool>(IConsoleVariable* Variable)
	{
		return Variable->AsVariableBool();
	}
	template <>
	inline TConsoleVariableData<int32>* GetConsoleVariableData<int32>(IConsoleVariable* Variable)
	{
		return Variable->AsVariableInt();
	}
	template <>
	inline TConsoleVariableData<float>* GetConsoleVariableData<float>(IConsoleVariable* Variable)
	{
		return Variable->AsVariableFloat();
	}
	template <>
	inline TConsoleVariableData<FString>* GetConsoleVariableData<FString>(IConsoleVariable* Variable)
	{
		return Variable->AsVariableString();
	}
}

/** A console variable of type bool, int32, float or FString, registered while this object lives. */
template <typename T>
class TAutoConsoleVariable : public FAutoConsoleObject
{
public:
	TAutoConsoleVariable(const TCHAR* Name, const T& DefaultValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
		, Data(UE::Core::Private::GetConsoleVariableData<T>(AsVariable()))
	{
		check(Data != nullptr);
	}

	T GetValueOnGameThread() const { return Data->GetValueOnGameThread(); }
	T GetValueOnRenderThread() const { return Data->GetValueOnRenderThread(); }
	T GetValueOnAnyThread(bool bForceGameThread = false) const { return Data->GetValueOnAnyThread(bForceGameThread); }

	IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() const { return AsVariable(); }
	IConsoleVariable* AsVariable() const { return FAutoConsoleObject::AsVariable(); }

private:
	TConsoleVariableData<T>* Data;
};

/** A console variable over an existing value of type bool, int32, float or FString, registered while this object lives. */
class CORE_API FAutoConsoleVariableRef : public FAutoConsoleObject
{
public:
	FAutoConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}
	FAutoConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help, uint32 Flags = ECVF_Default)
		: FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, RefValue, Help, Flags))
	{
	}

	IConsoleVariable& operator*() const { return *AsVariable(); }
	IConsoleVariable* operator->() const { return AsVariable(); }
	IConsoleVariable* AsVariable() const { return FAutoConsoleObject::AsVariable(); }
};
