/*
 * Wraps std::shared_ptr and std::weak_ptr, which do the counting and the deleting. An object
 * enters through MakeShared, MakeShareable or a raw pointer constructor; from then on TSharedPtr
 * and TSharedRef share its ownership, and TWeakPtr has to be pinned back into a TSharedPtr before
 * the object can be used. TSharedFromThis finds the existing owner from within the object, so it
 * works only once a shared pointer owns it. Mode is part of the type but does not change the
 * counting: it only keeps pointers of different modes from converting into each other.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <memory>

// Reference-counted pointers with the engine's names and rules: a TSharedRef is never null, a TWeakPtr does not keep
// its object alive, and an object that derives from TSharedFromThis can hand out references to itself.
enum class ESPMode : uint8
{
	NotThreadSafe = 0,
	ThreadSafe = 1,
};

template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedRef;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedPtr;
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TWeakPtr;

// What MakeShareable returns: converts into either pointer kind, which then owns the object.
template <typename ObjectType>
struct TRawPtrProxy
{
	// Owned by nobody until the proxy is converted. Convert it just once: each conversion starts a
	// new count, and two counts would delete the object twice.
	ObjectType* Object;
};

template <typename ObjectType, ESPMode Mode>
class TSharedPtr
{
public:
	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}

	// Starts a new count, so the object must not have an owner yet. The shared_ptr remembers
	// OtherType and deletes the object as that type, even when ObjectType has no virtual
	// destructor.
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	explicit TSharedPtr(OtherType* Object) : Ptr(Object)
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Ptr(Other.Ptr)
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other) : Ptr(MoveTemp(Other.Ptr))
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Ptr(Other.Ptr)
	{
	}

	explicit TSharedPtr(std::shared_ptr<ObjectType> InPtr) : Ptr(MoveTemp(InPtr)) {}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedPtr(TRawPtrProxy<OtherType> Proxy) : Ptr(Proxy.Object)
	{
	}

	// Gives up this pointer's share; the object is destroyed here if it was the last one.
	TSharedPtr& operator=(std::nullptr_t)
	{
		Ptr.reset();
		return *this;
	}

	FORCEINLINE bool IsValid() const { return Ptr != nullptr; }
	FORCEINLINE explicit operator bool() const { return Ptr != nullptr; }
	FORCEINLINE ObjectType* Get() const { return Ptr.get(); }
	FORCEINLINE ObjectType* operator->() const
	{
		check(IsValid());
		return Ptr.get();
	}
	FORCEINLINE ObjectType& operator*() const
	{
		check(IsValid());
		return *Ptr;
	}
	void Reset() { Ptr.reset(); }
	// A snapshot: other threads may change the count before the caller uses it. Weak pointers are
	// not counted, so IsUnique can be true while some exist.
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }

	// The reference shares ownership with this pointer, so the count goes up by one. A null
	// pointer fails the check.
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		check(IsValid());
		return TSharedRef<ObjectType, Mode>(Ptr);
	}

	template <typename OtherType>
	bool operator==(const TSharedPtr<OtherType, Mode>& Rhs) const
	{
		return Get() == Rhs.Get();
	}
	template <typename OtherType>
	bool operator==(const TSharedRef<OtherType, Mode>& Rhs) const
	{
		return Get() == &Rhs.Get();
	}
	bool operator==(std::nullptr_t) const { return !IsValid(); }
	template <typename OtherType>
	bool operator!=(const TSharedPtr<OtherType, Mode>& Rhs) const
	{
		return Get() != Rhs.Get();
	}
	bool operator!=(std::nullptr_t) const { return IsValid(); }

	const std::shared_ptr<ObjectType>& GetStdPtr() const { return Ptr; }

private:
	// Conversions read Ptr of other instantiations, such as a TSharedPtr of a derived type, and
	// these are unrelated classes without the friendship.
	template <typename, ESPMode>
	friend class TSharedPtr;
	template <typename, ESPMode>
	friend class TSharedRef;
	template <typename, ESPMode>
	friend class TWeakPtr;

	std::shared_ptr<ObjectType> Ptr;
};

template <typename ObjectType, ESPMode Mode>
class TSharedRef
{
public:
	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	explicit TSharedRef(OtherType* Object) : Ptr(Object)
	{
		check(Object != nullptr);
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Ptr(Other.Ptr)
	{
	}

	// Used by ToSharedRef, MakeShared and the casts, which already have a shared_ptr; it joins the
	// existing count and starts no new one.
	explicit TSharedRef(std::shared_ptr<ObjectType> InPtr) : Ptr(MoveTemp(InPtr)) { check(Ptr != nullptr); }

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TSharedRef(TRawPtrProxy<OtherType> Proxy) : Ptr(Proxy.Object)
	{
		check(Proxy.Object != nullptr);
	}

	FORCEINLINE ObjectType& Get() const { return *Ptr; }
	FORCEINLINE ObjectType* operator->() const { return Ptr.get(); }
	FORCEINLINE ObjectType& operator*() const { return *Ptr; }
	// Constant, as the constructors check for null; it lets generic code treat both pointer kinds
	// alike.
	FORCEINLINE bool IsValid() const { return true; }
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const { return TWeakPtr<ObjectType, Mode>(*this); }

	template <typename OtherType>
	bool operator==(const TSharedRef<OtherType, Mode>& Rhs) const
	{
		return Ptr.get() == Rhs.Ptr.get();
	}
	// False for a null TSharedPtr, as the reference has an object.
	template <typename OtherType>
	bool operator==(const TSharedPtr<OtherType, Mode>& Rhs) const
	{
		return Ptr.get() == Rhs.Get();
	}
	template <typename OtherType>
	bool operator!=(const TSharedRef<OtherType, Mode>& Rhs) const
	{
		return Ptr.get() != Rhs.Ptr.get();
	}

	const std::shared_ptr<ObjectType>& GetStdPtr() const { return Ptr; }

private:
	template <typename, ESPMode>
	friend class TSharedPtr;
	template <typename, ESPMode>
	friend class TSharedRef;
	template <typename, ESPMode>
	friend class TWeakPtr;

	std::shared_ptr<ObjectType> Ptr;
};

template <typename ObjectType, ESPMode Mode>
class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Ptr(Shared.Ptr)
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Ptr(Shared.Ptr)
	{
	}

	template <typename OtherType, typename = std::enable_if_t<std::is_convertible_v<OtherType*, ObjectType*>>>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Weak) : Ptr(Weak.Ptr)
	{
	}

	explicit TWeakPtr(std::weak_ptr<ObjectType> InPtr) : Ptr(MoveTemp(InPtr)) {}

	TWeakPtr& operator=(std::nullptr_t)
	{
		Ptr.reset();
		return *this;
	}

	// Locking is atomic: the result either keeps the object alive or is null. Pin once and test
	// the result, since after a separate IsValid call another thread may release the last owner.
	TSharedPtr<ObjectType, Mode> Pin() const { return TSharedPtr<ObjectType, Mode>(Ptr.lock()); }
	bool IsValid() const { return !Ptr.expired(); }
	bool IsStale() const { return Ptr.expired(); }
	void Reset() { Ptr.reset(); }

	template <typename OtherType>
	bool HasSameObject(const OtherType* Object) const
	{
		// An empty or expired pointer pins to null, so it matches a null Object and nothing else.
		return Pin().Get() == Object;
	}

	// Compares owners and not addresses, so two weak pointers to one object stay equal after it is
	// destroyed. Two empty ones are equal, but an expired one differs from an empty one.
	bool operator==(const TWeakPtr& Other) const
	{
		return !Ptr.owner_before(Other.Ptr) && !Other.Ptr.owner_before(Ptr);
	}
	bool operator!=(const TWeakPtr& Other) const { return !(*this == Other); }

	// The address serves for hashing and comparing only: Locked ends with this call, so nothing
	// keeps the object alive for the caller. Null when the object is gone.
	const void* GetOwnerKey() const
	{
		const std::shared_ptr<ObjectType> Locked = Ptr.lock();
		return Locked.get();
	}

private:
	template <typename, ESPMode>
	friend class TWeakPtr;

	std::weak_ptr<ObjectType> Ptr;
};

template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	// Joins the count that already owns the object. Without such an owner, as inside the
	// constructor or for an object on the stack, shared_from_this throws std::bad_weak_ptr.
	TSharedRef<ObjectType, Mode> AsShared() { return TSharedRef<ObjectType, Mode>(this->shared_from_this()); }
	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		return TSharedRef<const ObjectType, Mode>(std::const_pointer_cast<const ObjectType>(this->shared_from_this()));
	}
	TWeakPtr<ObjectType, Mode> AsWeak() { return TWeakPtr<ObjectType, Mode>(this->weak_from_this()); }
	// Tells beforehand whether AsShared can succeed; false during construction and once the last
	// owner has gone.
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }

protected:
	// For classes further down the hierarchy: AsShared gives the type named as ObjectType, while
	// this keeps the type of the This passed in. The downcast needs no runtime check, as This
	// already has that type.
	template <typename OtherType>
	static TSharedRef<OtherType, Mode> SharedThis(OtherType* This)
	{
		return TSharedRef<OtherType, Mode>(std::static_pointer_cast<OtherType>(This->shared_from_this()));
	}
	template <typename OtherType>
	static TSharedRef<const OtherType, Mode> SharedThis(const OtherType* This)
	{
		return TSharedRef<const OtherType, Mode>(std::static_pointer_cast<const OtherType>(This->shared_from_this()));
	}
};

// Places the object and its count in one allocation, so a remaining weak pointer keeps that
// memory, though not the object, after the last owner goes. The constructor must be accessible to
// std::make_shared.
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<ObjectType, Mode>(std::make_shared<ObjectType>(Forward<ArgTypes>(Args)...));
}

template <typename ObjectType>
TRawPtrProxy<ObjectType> MakeShareable(ObjectType* Object)
{
	return TRawPtrProxy<ObjectType>{Object};
}

// Deleter runs in place of delete when the last owner goes. Unlike the overload without a deleter,
// this one takes ownership at once and returns a TSharedPtr of the default mode.
template <typename ObjectType, typename DeleterType>
TSharedPtr<ObjectType> MakeShareable(ObjectType* Object, DeleterType&& Deleter)
{
	return TSharedPtr<ObjectType>(std::shared_ptr<ObjectType>(Object, Forward<DeleterType>(Deleter)));
}

// The result shares the count with Ptr, and null stays null. Nothing checks at run time that the
// object really is a To, so the caller must know it.
template <typename To, typename From, ESPMode Mode>
TSharedPtr<To, Mode> StaticCastSharedPtr(const TSharedPtr<From, Mode>& Ptr)
{
	return TSharedPtr<To, Mode>(std::static_pointer_cast<To>(Ptr.GetStdPtr()));
}

template <typename To, typename From, ESPMode Mode>
TSharedRef<To, Mode> StaticCastSharedRef(const TSharedRef<From, Mode>& Ref)
{
	return TSharedRef<To, Mode>(std::static_pointer_cast<To>(Ref.GetStdPtr()));
}

template <typename To, typename From, ESPMode Mode>
TSharedPtr<To, Mode> ConstCastSharedPtr(const TSharedPtr<From, Mode>& Ptr)
{
	return TSharedPtr<To, Mode>(std::const_pointer_cast<To>(Ptr.GetStdPtr()));
}

// Changes constness only: both references own the same object, which lives until the last of them
// goes.
template <typename To, typename From, ESPMode Mode>
TSharedRef<To, Mode> ConstCastSharedRef(const TSharedRef<From, Mode>& Ref)
{
	return TSharedRef<To, Mode>(std::const_pointer_cast<To>(Ref.GetStdPtr()));
}

// Hashes the address and not the contents, in line with operator==: two pointers to one object get
// the same hash, while equal objects at different addresses count as different keys.
template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& Ptr)
{
	return GetTypeHash(Ptr.Get());
}

template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& Ref)
{
	return GetTypeHash(&Ref.Get());
}

template <typename ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TWeakPtr<ObjectType, Mode>& Ptr)
{
	return GetTypeHash(Ptr.GetOwnerKey());
}

template <typename ObjectType>
using TThreadSafeSharedPtr = TSharedPtr<ObjectType, ESPMode::ThreadSafe>;
