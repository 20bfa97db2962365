/*
 * Keeps the reference count inside the object, so pointers made separately from the same raw
 * pointer share one count. The count starts at 0 and the first TRefCountPtr normally makes it 1.
 * When it returns to 0, Release deletes the object, which must therefore come from new.
 */
#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTemplate.h"

#include <atomic>

/** An object that counts its references and deletes itself when the last one goes. */
class FRefCountBase
{
public:
	FRefCountBase() = default;
	virtual ~FRefCountBase() = default;
	FRefCountBase(const FRefCountBase&) = delete;
	FRefCountBase& operator=(const FRefCountBase&) = delete;

	uint32 AddRef() const { return ++NumRefs; }
	uint32 Release() const
	{
		/* The result of the atomic decrement decides, so of several threads releasing at once just
		   one sees 0. The local copy is returned because NumRefs is gone after the delete. */
		const uint32 Remaining = --NumRefs;
		if (Remaining == 0)
		{
			delete this;
		}
		return Remaining;
	}
	uint32 GetRefCount() const { return NumRefs.load(); }

private:
	mutable std::atomic<uint32> NumRefs{0};
};

class FRefCountedObject : public FRefCountBase
{
};

/** A reference to a reference-counted object. */
template <typename ReferencedType>
class TRefCountPtr
{
public:
	TRefCountPtr() = default;
	/* With bAddRef false it takes over a reference the caller already holds, which the destructor
	   then releases. */
	TRefCountPtr(ReferencedType* InReference, bool bAddRef = true) : Reference(InReference)
	{
		if (Reference && bAddRef)
		{
			Reference->AddRef();
		}
	}
	TRefCountPtr(const TRefCountPtr& Other) : TRefCountPtr(Other.Reference) {}
	TRefCountPtr(TRefCountPtr&& Other) noexcept : Reference(Other.Reference) { Other.Reference = nullptr; }
	~TRefCountPtr()
	{
		if (Reference)
		{
			Reference->Release();
		}
	}

	/* Adding before releasing lets a pointer be assigned to itself: a count of 1 goes to 2 and
	   back, never to 0. */
	TRefCountPtr& operator=(ReferencedType* InReference)
	{
		if (InReference)
		{
			InReference->AddRef();
		}
		ReferencedType* Old = Reference;
		Reference = InReference;
		if (Old)
		{
			Old->Release();
		}
		return *this;
	}
	TRefCountPtr& operator=(const TRefCountPtr& Other) { return *this = Other.Reference; }
	TRefCountPtr& operator=(TRefCountPtr&& Other) noexcept
	{
		if (this != &Other)
		{
			ReferencedType* Old = Reference;
			Reference = Other.Reference;
			Other.Reference = nullptr;
			if (Old)
			{
				Old->Release();
			}
		}
		return *this;
	}

	ReferencedType* operator->() const { return Reference; }
	operator ReferencedType*() const { return Reference; }
	ReferencedType* GetReference() const { return Reference; }
	bool IsValid() const { return Reference != nullptr; }
	void SafeRelease() { *this = nullptr; }
	uint32 GetRefCount() { return Reference ? Reference->GetRefCount() : 0; }

private:
	ReferencedType* Reference = nullptr;
};
