/*
 * Keeps the registry of console variables and the rules for changing them. FConsoleManager owns
 * each variable in a map keyed by lower-case name and hands out raw pointers, which stay valid
 * until the variable is unregistered. TConsoleVariableBase holds the help, the flags and the text
 * conversions, while its two subclasses differ in where the value lives: inside the variable, or
 * in storage of the caller. A text value passes the priority check in Set, is parsed by FromText
 * and reaches the storage through SetValue. One mutex guards the map, and each variable has its
 * own for Set.
 */
#include "HAL/IConsoleManager.h"
#include "Logging/LogMacros.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

namespace
{
	// The last branch serves FString. A further value type needs its own branch here as well as a
	// ToText overload.
	template <typename T>
	T FromText(const TCHAR* Text)
	{
		if constexpr (std::is_same_v<T, bool>)
		{
			return FCString::ToBool(Text);
		}
		else if constexpr (std::is_same_v<T, int32>)
		{
			return FCString::Atoi(Text);
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return FCString::Atof(Text);
		}
		else
		{
			return FString(Text);
		}
	}

	FString ToText(bool Value)
	{
		return Value ? TEXT("true") : TEXT("false");
	}
	FString ToText(int32 Value)
	{
		return FString::FromInt(Value);
	}
	FString ToText(float Value)
	{
		return FString::SanitizeFloat(Value);
	}
	FString ToText(const FString& Value)
	{
		return Value;
	}

	/** What every variable shares: help, flags, the set-by priority rule and the conversions between types. */
	template <typename T>
	class TConsoleVariableBase : public IConsoleVariable
	{
	public:
		// The set-by bits are stripped, so a new variable starts at the lowest priority and
		// accepts a first Set from any source, unless it is read-only and the console asks.
		TConsoleVariableBase(const TCHAR* InHelp, uint32 InFlags)
			: Help(InHelp ? InHelp : TEXT("")), Flags(static_cast<EConsoleVariableFlags>(InFlags & ~ECVF_SetByMask))
		{
		}

		const TCHAR* GetHelp() const override { return *Help; }
		void SetHelp(const TCHAR* Value) override { Help = Value ? Value : TEXT(""); }
		EConsoleVariableFlags GetFlags() const override { return Flags; }
		void SetFlags(const EConsoleVariableFlags Value) override { Flags = Value; }

		using IConsoleVariable::Set;
		// The last writer of equal or higher priority wins. Flags keeps the priority of the
		// accepted write, so a later call with a lower one is dropped silently. A read-only
		// variable refuses the console but still takes other sources of sufficient priority.
		void Set(const TCHAR* InValue, EConsoleVariableFlags SetBy) override
		{
			// Held from the check to the write, so two competing calls cannot both pass against
			// the same old priority and then store in the wrong order.
			const std::lock_guard<std::mutex> Lock(SetMutex);
			const uint32 NewPriority = SetBy & ECVF_SetByMask;
			const uint32 Current = Flags;
			if (NewPriority < (Current & ECVF_SetByMask)
				|| ((Current & ECVF_ReadOnly) != 0 && NewPriority == ECVF_SetByConsole))
			{
				return;
			}
			// Only the set-by bits are exchanged; the other flags survive, and other bits in SetBy
			// are ignored.
			Flags = static_cast<EConsoleVariableFlags>((Current & ~ECVF_SetByMask) | NewPriority);
			SetValue(FromText<T>(InValue ? InValue : TEXT("")));
		}

		// Numbers are compared with zero without rounding, so a float of 0.5 is true here although
		// GetInt returns 0 for it. Strings are parsed anew on each call.
		bool GetBool() const override
		{
			if constexpr (std::is_same_v<T, FString>)
			{
				return FCString::ToBool(*GetValue());
			}
			else
			{
				return GetValue() != 0;
			}
		}
		int32 GetInt() const override
		{
			if constexpr (std::is_same_v<T, FString>)
			{
				return FCString::Atoi(*GetValue());
			}
			else
			{
				return static_cast<int32>(GetValue());
			}
		}
		float GetFloat() const override
		{
			if constexpr (std::is_same_v<T, FString>)
			{
				return FCString::Atof(*GetValue());
			}
			else
			{
				return static_cast<float>(GetValue());
			}
		}
		FString GetString() const override { return ToText(GetValue()); }

	protected:
		virtual T GetValue() const = 0;
		virtual void SetValue(const T& Value) = 0;

	private:
		FString Help;
		std::atomic<EConsoleVariableFlags> Flags;
		std::mutex SetMutex;
	};

	// Holds the value itself, in a data object that callers can fetch through the AsVariable
	// methods to read without a virtual call to the variable.
	template <typename T>
	class TConsoleVariable final : public TConsoleVariableBase<T>
	{
	public:
		TConsoleVariable(const T& DefaultValue, const TCHAR* Help, uint32 Flags)
			: TConsoleVariableBase<T>(Help, Flags), Data(DefaultValue)
		{
		}

		TConsoleVariableData<bool>* AsVariableBool() override { return DataIf<bool>(); }
		TConsoleVariableData<int32>* AsVariableInt() override { return DataIf<int32>(); }
		TConsoleVariableData<float>* AsVariableFloat() override { return DataIf<float>(); }
		TConsoleVariableData<FString>* AsVariableString() override { return DataIf<FString>(); }

	protected:
		T GetValue() const override { return Data.GetValueOnAnyThread(); }
		void SetValue(const T& Value) override { Data.Set(Value); }

	private:
		template <typename AskedType>
		TConsoleVariableData<AskedType>* DataIf()
		{
			// Decided at compile time: asking for a type other than the variable's own gives null,
			// not a converted value.
			if constexpr (std::is_same_v<AskedType, T>)
			{
				return &Data;
			}
			else
			{
				return nullptr;
			}
		}

		TConsoleVariableData<T> Data;
	};

	// Works directly on a variable of the caller, which must outlive the registration. Its value
	// at registration is kept, and changes made there by other code show at once and bypass the
	// priority rule.
	template <typename T>
	class TConsoleVariableRef final : public TConsoleVariableBase<T>
	{
	public:
		TConsoleVariableRef(T& InRef, const TCHAR* Help, uint32 Flags)
			: TConsoleVariableBase<T>(Help, Flags), Ref(InRef)
		{
		}

	protected:
		T GetValue() const override { return Ref; }
		void SetValue(const T& Value) override { Ref = Value; }

	private:
		T& Ref;
	};

	class FConsoleManager final : public IConsoleManager
	{
	public:
		// The overloads differ only in the stored type; Add does the naming, locking and ownership
		// for all of them.
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, bool DefaultValue, const TCHAR* Help,
			uint32 Flags) override
		{
			return Add(Name, std::make_unique<TConsoleVariable<bool>>(DefaultValue, Help, Flags));
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, int32 DefaultValue, const TCHAR* Help,
			uint32 Flags) override
		{
			return Add(Name, std::make_unique<TConsoleVariable<int32>>(DefaultValue, Help, Flags));
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, float DefaultValue, const TCHAR* Help,
			uint32 Flags) override
		{
			return Add(Name, std::make_unique<TConsoleVariable<float>>(DefaultValue, Help, Flags));
		}
		IConsoleVariable* RegisterConsoleVariable(const TCHAR* Name, const FString& DefaultValue, const TCHAR* Help,
			uint32 Flags) override
		{
			return Add(Name, std::make_unique<TConsoleVariable<FString>>(DefaultValue, Help, Flags));
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, bool& RefValue, const TCHAR* Help,
			uint32 Flags) override
		{
			return Add(Name, std::make_unique<TConsoleVariableRef<bool>>(RefValue, Help, Flags));
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, int32& RefValue, const TCHAR* Help,
			uint32 Flags) override
		{
			return Add(Name, std::make_unique<TConsoleVariableRef<int32>>(RefValue, Help, Flags));
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, float& RefValue, const TCHAR* Help,
			uint32 Flags) override
		{
			return Add(Name, std::make_unique<TConsoleVariableRef<float>>(RefValue, Help, Flags));
		}
		IConsoleVariable* RegisterConsoleVariableRef(const TCHAR* Name, FString& RefValue, const TCHAR* Help,
			uint32 Flags) override
		{
			return Add(Name, std::make_unique<TConsoleVariableRef<FString>>(RefValue, Help, Flags));
		}

		// The map is ordered by name, so finding an object by pointer takes a full scan. Erasing
		// the entry destroys the object, and an unknown pointer changes nothing.
		void UnregisterConsoleObject(IConsoleObject* ConsoleObject, bool bKeepState) override
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			for (auto It = Objects.begin(); It != Objects.end(); ++It)
			{
				if (It->second.get() == ConsoleObject)
				{
					Objects.erase(It);
					return;
				}
			}
		}

		void UnregisterConsoleObject(const TCHAR* Name, bool bKeepState) override
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			Objects.erase(Key(Name));
		}

		// The lock covers only the lookup. The pointer returned does not keep the object alive if
		// it is unregistered afterwards.
		IConsoleObject* FindConsoleObject(const TCHAR* Name, bool bTrackFrequentCalls) const override
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			const auto Found = Objects.find(Key(Name));
			return Found != Objects.end() ? Found->second.get() : nullptr;
		}

	private:
		// Lower-casing makes names case-insensitive: "r.Foo" and "R.FOO" share one entry. Each
		// access by name must go through here, or it would miss existing entries.
		static std::u16string Key(const TCHAR* Name)
		{
			const FString Lower = FString(Name).ToLower();
			return std::u16string(*Lower, Lower.Len());
		}

		IConsoleVariable* Add(const TCHAR* Name, std::unique_ptr<IConsoleVariable> Variable)
		{
			const std::lock_guard<std::mutex> Lock(Mutex);
			// Indexing creates an empty slot for a new name, so null means the name was free.
			std::unique_ptr<IConsoleObject>& Slot = Objects[Key(Name)];
			if (!ensureMsgf(Slot == nullptr, TEXT("Console object \"%s\" is registered already"), Name))
			{
				// On a duplicate name the first registration stays, and the new variable is
				// destroyed on return. The caller gets the existing variable, whose type and
				// default may differ from those asked for.
				return Slot->AsVariable();
			}
			// The pointer is saved first because the move empties Variable.
			IConsoleVariable* Added = Variable.get();
			Slot = MoveTemp(Variable);
			return Added;
		}

		mutable std::mutex Mutex;
		std::map<std::u16string, std::unique_ptr<IConsoleObject>> Objects;
	};
}

IConsoleManager& IConsoleManager::Get()
{
	// Never destroyed: modules unregister their variables from static destructors that may run after Core's.
	static FConsoleManager* Manager = new FConsoleManager();
	return *Manager;
}

FAutoConsoleObject::~FAutoConsoleObject()
{
	IConsoleManager::Get().UnregisterConsoleObject(Target);
}
