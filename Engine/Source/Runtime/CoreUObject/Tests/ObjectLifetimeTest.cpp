// Object creation, lookup, names and the rules of lifetime without a tracing collector.
#include "ObjectTestHelpers.h"

#include "UObject/Interface.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectIterator.h"

// Follows one object through two stages: marked as garbage, when a plain Get returns null but
// Get(true) still reaches it, and collected, when both return null.
TEST(ObjectLifetime, WeakPointersToDestroyedObjectsAreNull)
{
	UTestReferencedObject* Object = NewObject<UTestReferencedObject>();
	TWeakObjectPtr<UTestReferencedObject> Weak(Object);
	EXPECT_EQ(Weak.Get(), Object);

	Object->MarkAsGarbage();
	EXPECT_FALSE(IsValid(Object));
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_EQ(Weak.Get(true), Object);

	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_TRUE(Weak.IsStale());

	// A new object in the freed slot is not what the old weak pointer pointed to.
	UTestReferencedObject* Next = NewObject<UTestReferencedObject>();
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_NE(TWeakObjectPtr<UTestReferencedObject>(Next).Get(), nullptr);
}

TEST(ObjectLifetime, RootedAndStronglyHeldObjectsSurviveCollection)
{
	UTestReferencedObject* Rooted = NewObject<UTestReferencedObject>();
	UTestReferencedObject* Held = NewObject<UTestReferencedObject>();
	Rooted->AddToRoot();
	TStrongObjectPtr<UTestReferencedObject> Strong(Held);
	const TWeakObjectPtr<UTestReferencedObject> WeakRooted(Rooted);
	const TWeakObjectPtr<UTestReferencedObject> WeakHeld(Held);
	// Both are marked so that only the root flag and the strong pointer stand between them and
	// collection. The checks use Get(true) because a plain Get returns null for a marked object.
	Rooted->MarkAsGarbage();
	Held->MarkAsGarbage();
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(WeakRooted.Get(true), Rooted);
	EXPECT_EQ(WeakHeld.Get(true), Held);

	Rooted->RemoveFromRoot();
	Strong.Reset();
	// The marks set before the first collection still count, so releasing both holds is enough and
	// no second marking is needed.
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(WeakRooted.Get(true), nullptr);
	EXPECT_EQ(WeakHeld.Get(true), nullptr);
}

TEST(ObjectLifetime, ObjectsInsideACollectedObjectGoWithIt)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/Lifetime/Outer"));
	UTestReferencedObject* Inner = NewObject<UTestReferencedObject>(Package, TEXT("Inner"));
	const TWeakObjectPtr<UTestReferencedObject> WeakInner(Inner);
	// Only the package is marked; Inner is never marked and goes because its outer does.
	Package->MarkAsGarbage();
	CollectGarbage(RF_NoFlags);
	EXPECT_EQ(WeakInner.Get(true), nullptr);
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Temp/Lifetime/Outer")), nullptr);
}

TEST(ObjectLifetime, NamesPathsAndLookups)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/Lifetime/Named"));
	ASSERT_NE(Package, nullptr);
	EXPECT_EQ(CreatePackage(TEXT("/Temp/Lifetime/Named")), Package);
	UTestAllKindsObject* Asset = NewObject<UTestAllKindsObject>(Package, TEXT("Named"), RF_Public | RF_Standalone);
	UTestReferencedObject* Sub = NewObject<UTestReferencedObject>(Asset, TEXT("Sub"));
	UTestReferencedObject* Deeper = NewObject<UTestReferencedObject>(Sub, TEXT("Deeper"));
	EXPECT_EQ(Asset->GetPathName(), TEXT("/Temp/Lifetime/Named.Named"));
	// A dot separates the package from its top-level object, a colon sets off the first object
	// below that, and the next level uses a dot again.
	EXPECT_EQ(Sub->GetPathName(), TEXT("/Temp/Lifetime/Named.Named:Sub"));
	EXPECT_EQ(Deeper->GetPathName(), TEXT("/Temp/Lifetime/Named.Named:Sub.Deeper"));
	EXPECT_EQ(Deeper->GetOutermost(), Package);
	EXPECT_EQ(Deeper->GetTypedOuter<UTestAllKindsObject>(), Asset);

	EXPECT_EQ(FindObject<UTestAllKindsObject>(nullptr, TEXT("/Temp/Lifetime/Named.Named")), Asset);
	EXPECT_EQ(FindObject<UTestReferencedObject>(nullptr, TEXT("/Temp/Lifetime/Named.Named:Sub")), Sub);
	EXPECT_EQ(FindObject<UTestReferencedObject>(Asset, TEXT("Sub")), Sub);
	// A package path without an object name resolves to the object named like the package, here
	// Named.Named. Asking for a class that object does not have gives null.
	EXPECT_EQ(LoadObject<UTestAllKindsObject>(nullptr, TEXT("/Temp/Lifetime/Named")), Asset);
	EXPECT_EQ(LoadObject<UTestReferencedObject>(nullptr, TEXT("/Temp/Lifetime/Named")), nullptr);
	EXPECT_EQ(LoadObject<UObject>(nullptr, TEXT("/Temp/Lifetime/Missing")), nullptr);

	// A name taken by an object of an unrelated class cannot be reused.
	EXPECT_EQ(NewObject<UTestReferencedObject>(Package, TEXT("Named")), nullptr);
	EXPECT_EQ(CreatePackage(TEXT("/Temp/with space")), nullptr);
	EXPECT_EQ(CreatePackage(TEXT("/Temp//Double")), nullptr);

	bool bFound = false;
	for (TObjectIterator<UTestAllKindsObject> It; It; ++It)
	{
		bFound = bFound || *It == Asset;
	}
	EXPECT_TRUE(bFound);
	Package->MarkAsGarbage();
	CollectGarbage(RF_NoFlags);
}

TEST(ObjectLifetime, AbstractClassesAreNotInstantiated)
{
	// The class is passed at run time, so the UObject template argument does not rule out an
	// abstract one; creation itself has to refuse it and return null.
	EXPECT_EQ(NewObject<UObject>(GetTransientPackage(), UInterface::StaticClass()), nullptr);
}

TEST(ObjectLifetime, DynamicDelegatesCallLiveObjectsOnly)
{
	UTestAllKindsObject* Source = NewObject<UTestAllKindsObject>();
	UTestAllKindsObject* Listener = NewObject<UTestAllKindsObject>();
	UTestAllKindsObject* Gone = NewObject<UTestAllKindsObject>();
	Source->OnValueChanged.AddDynamic(Listener, &UTestAllKindsObject::HandleValueChanged);
	// Listener is already bound to this function, so this adds nothing; the single RemoveDynamic
	// below then leaves no binding to it.
	Source->OnValueChanged.AddUniqueDynamic(Listener, &UTestAllKindsObject::HandleValueChanged);
	Source->OnValueChanged.AddDynamic(Gone, &UTestAllKindsObject::HandleValueChanged);
	EXPECT_TRUE(Source->OnValueChanged.IsAlreadyBound(Listener, &UTestAllKindsObject::HandleValueChanged));
	Gone->MarkAsGarbage();
	Source->OnValueChanged.Broadcast(9);
	EXPECT_EQ(Listener->LastSeenValue, 9);
	// Gone is marked but not yet collected, so its field can still be read; 9 here would mean that
	// its handler had run.
	EXPECT_EQ(Gone->LastSeenValue, 0);
	Source->OnValueChanged.RemoveDynamic(Listener, &UTestAllKindsObject::HandleValueChanged);
	// Gone's binding was never removed, so this also shows that a binding to a garbage object does
	// not count.
	EXPECT_FALSE(Source->OnValueChanged.IsBound());
	EXPECT_NE(CastField<FMulticastDelegateProperty>(
				  FindFProperty<FProperty>(Source->GetClass(), TEXT("OnValueChanged"))),
		nullptr);
}
