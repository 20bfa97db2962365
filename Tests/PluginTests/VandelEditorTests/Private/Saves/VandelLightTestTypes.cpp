#include "VandelLightTestTypes.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Editor.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/World.h"
#include "GameFramework/SaveGame.h"
#include "UObject/Package.h"
#include "UObject/ScriptTypes.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace
{
	// Each package holds an object of the same short name, and that path is how a type is found.
	// The save class has _C added to it.
	const TCHAR* const SingerPackage = TEXT("/vandel/BluePrints/struct/newlight_singer");
	const TCHAR* const ListPackage = TEXT("/vandel/BluePrints/struct/newlights");
	const TCHAR* const SavePackage = TEXT("/vandel/BluePrints/struct/single_light_save");

	/** A member as a blueprint struct names it: the authored name, a number and a GUID. */
	template <typename PropertyType>
	PropertyType* AddMember(UStruct* Owner, PropertyType* Property, const TCHAR* AuthoredName)
	{
		// The authored name is what FindAuthored compares, since the real member name carries a
		// number and a GUID.
		Property->SetAuthoredName(AuthoredName);
		UE::CoreUObject::AddScriptProperty(Owner, Property);
		return Property;
	}

	// Gives "name" with number 2 as name_2_ followed by the GUID. The GUID is fixed so that types
	// built twice have identical member names; a save written with one set then loads into the
	// next.
	FName MemberName(const TCHAR* AuthoredName, int32 Number)
	{
		return FName(FString::Printf(TEXT("%s_%d_6A1F0C2B94D34E57A8B1C0D2E3F40516"), AuthoredName, Number));
	}

	// A struct that is valid but is not FMapTrio, for the case where "parament" has the wrong
	// type.
	UScriptStruct* MakeOtherStruct(UPackage* Package)
	{
		UScriptStruct* Other = UE::CoreUObject::CreateScriptStruct(Package, TEXT("other_struct"));
		AddMember(Other, new FIntProperty(Other, MemberName(TEXT("value"), 0), RF_Public), TEXT("value"));
		UE::CoreUObject::FinishScriptStruct(Other);
		return Other;
	}

	void AddTypeMember(UScriptStruct* Singer, FLightTypeShape::EType Type)
	{
		const FName Name = MemberName(TEXT("type"), 5);
		switch (Type)
		{
		case FLightTypeShape::EType::Byte:
			AddMember(Singer, new FByteProperty(Singer, Name, RF_Public), TEXT("type"));
			return;
		case FLightTypeShape::EType::Int:
			AddMember(Singer, new FIntProperty(Singer, Name, RF_Public), TEXT("type"));
			return;
		case FLightTypeShape::EType::Enum:
		{
			FEnumProperty* Enum =
				new FEnumProperty(Singer, Name, RF_Public, INDEX_NONE, CPF_None, StaticEnum<ECharacterBase>());
			// An enum property stores its value through an inner numeric property, which must be
			// there before the member is added to the struct.
			Enum->AddCppProperty(new FByteProperty(Enum, TEXT("UnderlyingType"), RF_Public));
			AddMember(Singer, Enum, TEXT("type"));
			return;
		}
		// The one variant that is not a number, which the capture has to refuse.
		case FLightTypeShape::EType::String:
			AddMember(Singer, new FStrProperty(Singer, Name, RF_Public), TEXT("type"));
			return;
		}
	}

	UScriptStruct* MakeSinger(UPackage* Package, const FLightTypeShape& Shape)
	{
		UScriptStruct* Singer = UE::CoreUObject::CreateScriptStruct(Package, TEXT("newlight_singer"));
		if (Shape.bLookalikes)
		{
			// Stands before "name", so a search that accepts the first member beginning with
			// "name" would pick this one.
			AddMember(Singer, new FStrProperty(Singer, MemberName(TEXT("name_old"), 1), RF_Public), TEXT("name_old"));
		}
		AddMember(Singer, new FStrProperty(Singer, MemberName(TEXT("name"), 2), RF_Public), TEXT("name"));
		AddTypeMember(Singer, Shape.Type);
		FStructProperty* Parameters = nullptr;
		if (Shape.bSingerParameters)
		{
			UScriptStruct* Struct = Shape.bParametersAreMapTrio ? FMapTrio::StaticStruct() : MakeOtherStruct(Package);
			Parameters = AddMember(Singer,
				new FStructProperty(Singer, MemberName(TEXT("parament"), 8), RF_Public, INDEX_NONE, CPF_None, Struct),
				TEXT("parament"));
		}
		UE::CoreUObject::FinishScriptStruct(Singer);
		// The default value is written only after the struct is finished, and only when the member
		// really is an FMapTrio; with the other struct the cast would write into memory of another
		// layout.
		if (Parameters && Shape.bParametersAreMapTrio)
		{
			FMapTrio& Defaults =
				*Parameters->ContainerPtrToValuePtr<FMapTrio>(UE::CoreUObject::GetMutableStructDefaults(Singer));
			Defaults.Parameters = FScopedLightSaveTypes::GetDefaultParameters();
		}
		return Singer;
	}

	UScriptStruct* MakeList(UPackage* Package, UScriptStruct* Singer, const FLightTypeShape& Shape)
	{
		UScriptStruct* List = UE::CoreUObject::CreateScriptStruct(Package, TEXT("newlights"));
		AddMember(List, new FStrProperty(List, MemberName(TEXT("name"), 1), RF_Public), TEXT("name"));
		const FName RecordsName = MemberName(TEXT("parament"), 3);
		if (Shape.bListArray)
		{
			FArrayProperty* Records = new FArrayProperty(List, RecordsName, RF_Public);
			// The element property belongs to the array property and sits at offset 0 within each
			// element.
			Records->AddCppProperty(new FStructProperty(Records, RecordsName, RF_Public, 0, CPF_None, Singer));
			AddMember(List, Records, TEXT("parament"));
		}
		else
		{
			// A single record in place of the array, under the same name, so that only the type of
			// the member is wrong.
			AddMember(List, new FStructProperty(List, RecordsName, RF_Public, INDEX_NONE, CPF_None, Singer),
				TEXT("parament"));
		}
		UE::CoreUObject::FinishScriptStruct(List);
		return List;
	}

	// Returns the property without adding it to the class; the caller does that. Null means that
	// the class gets no such variable.
	FProperty* MakeSaveVariable(UClass* Class, UScriptStruct* List, const FLightTypeShape& Shape)
	{
		using EVariable = FLightTypeShape::EVariable;
		// A class variable keeps its plain name, spaces included, without the number and GUID that
		// struct members carry.
		const FName Name(TEXT("all light save"));
		const auto MakeArray = [Class, &Name](auto* Element)
		{
			FArrayProperty* Array = new FArrayProperty(Class, Name, RF_Public);
			Array->AddCppProperty(Element);
			return Array;
		};
		switch (Shape.Variable)
		{
		case EVariable::List:
			return new FStructProperty(Class, Name, RF_Public, INDEX_NONE, CPF_None, List);
		case EVariable::ArrayOfList:
			return MakeArray(new FStructProperty(Class, Name, RF_Public, 0, CPF_None, List));
		case EVariable::OtherStruct:
			return new FStructProperty(Class, Name, RF_Public, INDEX_NONE, CPF_None, FMapTrio::StaticStruct());
		case EVariable::ArrayOfOtherStruct:
			return MakeArray(new FStructProperty(Class, Name, RF_Public, 0, CPF_None, FMapTrio::StaticStruct()));
		case EVariable::ArrayOfInts:
			return MakeArray(new FIntProperty(Class, Name, RF_Public));
		case EVariable::Int:
			return new FIntProperty(Class, Name, RF_Public);
		case EVariable::Missing:
			return nullptr;
		}
		return nullptr;
	}

	UClass* MakeSaveClass(UPackage* Package, UScriptStruct* List, const FLightTypeShape& Shape)
	{
		// With UObject as parent the class still loads, but it cannot serve as a save game, so the
		// failure comes only when the save object is made.
		UClass* Class = UE::CoreUObject::CreateScriptClass(Package, TEXT("single_light_save_C"),
			Shape.bSaveGameParent ? USaveGame::StaticClass() : UObject::StaticClass(),
			UBlueprintGeneratedClass::StaticClass());
		UE::CoreUObject::AddScriptProperty(Class, new FIntProperty(Class, TEXT("slot_note"), RF_Public));
		if (Shape.bLookalikes)
		{
			// Added ahead of the real variable and beginning with its full name, to catch a search
			// by prefix.
			UE::CoreUObject::AddScriptProperty(Class,
				new FIntProperty(Class, TEXT("all light save backup"), RF_Public));
		}
		FProperty* Variable = MakeSaveVariable(Class, List, Shape);
		if (Variable)
		{
			UE::CoreUObject::AddScriptProperty(Class, Variable);
		}
		UE::CoreUObject::FinishScriptClass(Class);
		// Runs after the class is finished, because the elements go into its default object. The
		// cast gives null for a missing variable or one that is no array, and then nothing is
		// added.
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Variable))
		{
			FScriptArrayHelper(Array, Array->ContainerPtrToValuePtr<void>(Class->GetDefaultObject()))
				.AddValues(Shape.DefaultElements);
		}
		return Class;
	}

	const FProperty* FindAuthored(const UStruct* Struct, const TCHAR* AuthoredName)
	{
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			// Compares the whole name, so "name_old" is not taken for "name". Members of the save
			// class were given no authored name and match by their plain one.
			if (It->GetAuthoredName() == AuthoredName)
			{
				return *It;
			}
		}
		return nullptr;
	}

	/** The newlights value the save holds: the variable itself, or the first element of its array. */
	const void* FindSavedList(const UObject* Save, const UScriptStruct*& OutList)
	{
		// A null save gives a null variable, which falls through both casts below to the null
		// return.
		const FProperty* Variable = Save ? FindAuthored(Save->GetClass(), TEXT("all light save")) : nullptr;
		if (const FStructProperty* Struct = CastField<FStructProperty>(Variable))
		{
			OutList = Struct->Struct;
			return Struct->ContainerPtrToValuePtr<void>(Save);
		}
		const FArrayProperty* Array = CastField<FArrayProperty>(Variable);
		const FStructProperty* Element = Array ? CastField<FStructProperty>(Array->Inner) : nullptr;
		if (!Element)
		{
			return nullptr;
		}
		FScriptArrayHelper Elements(Array, Array->ContainerPtrToValuePtr<void>(Save));
		OutList = Element->Struct;
		// OutList is set even when the array is empty, so the returned pointer is what tells
		// whether there is a value. It points into Save and lasts no longer than Save does.
		return Elements.Num() > 0 ? Elements.GetRawPtr(0) : nullptr;
	}

	// Expects a struct with a string "name" and an FMapTrio "parament", as the shapes the capture
	// accepts have.
	FCapturedLight ReadRecord(const UScriptStruct* Singer, const void* Record)
	{
		FCapturedLight Light;
		Light.Name = CastField<FStrProperty>(FindAuthored(Singer, TEXT("name")))->GetPropertyValue_InContainer(Record);
		const FProperty* Type = FindAuthored(Singer, TEXT("type"));
		// FEnumProperty is not a numeric property itself, so it needs its own branch through the
		// underlying one. Byte and int members take the numeric branch, and for other types Type
		// stays -1.
		if (const FEnumProperty* Enum = CastField<FEnumProperty>(Type))
		{
			Light.Type =
				Enum->GetUnderlyingProperty()->GetSignedIntPropertyValue(Enum->ContainerPtrToValuePtr<void>(Record));
		}
		else if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Type))
		{
			Light.Type = Numeric->GetSignedIntPropertyValue(Numeric->ContainerPtrToValuePtr<void>(Record));
		}
		// Copied out, so the record no longer depends on the save's memory.
		Light.Parameters = *FindAuthored(Singer, TEXT("parament"))->ContainerPtrToValuePtr<FMapTrio>(Record);
		return Light;
	}
}

void UnloadLightSaveTypes()
{
	bool bAny = false;
	for (const TCHAR* Name : {SavePackage, ListPackage, SingerPackage})
	{
		if (UPackage* Loaded = FindPackage(nullptr, Name))
		{
			Loaded->MarkAsGarbage();
			bAny = true;
		}
	}
	// A full collection is slow, so it runs only when one of the packages was found.
	if (bAny)
	{
		// Without keep flags even standalone assets are released. A save object loaded earlier may
		// be gone after this, so it must not be used any more.
		CollectGarbage(RF_NoFlags);
	}
}

FScopedLightSaveTypes::FScopedLightSaveTypes(const FLightTypeShape& Shape)
{
	// CreatePackage returns a package that already exists under the name, so the paths have to be
	// empty before the new types are made.
	UnloadLightSaveTypes();
	UPackage* Singers = CreatePackage(SingerPackage);
	UPackage* Lists = CreatePackage(ListPackage);
	UPackage* Saves = CreatePackage(SavePackage);
	Packages = {Singers, Lists, Saves};
	UScriptStruct* Singer = MakeSinger(Singers, Shape);
	if (!Shape.bSinger)
	{
		// Renamed away, so nothing answers at its path.
		Singer->Rename(TEXT("newlight_singer_gone"));
	}
	MakeSaveClass(Saves, MakeList(Lists, Singer, Shape), Shape);
}

FScopedLightSaveTypes::~FScopedLightSaveTypes()
{
	// Goes by path, so it also works when the test unloaded these types itself or a later scope
	// replaced them.
	UnloadLightSaveTypes();
}

const TMap<FName, float>& FScopedLightSaveTypes::GetDefaultParameters()
{
	// "keep" is a key the capture does not write and "x" is one it does, so together they show
	// both an untouched and an overwritten default.
	static const TMap<FName, float> Defaults = {{FName(TEXT("keep")), 7.0f}, {FName(TEXT("x")), -1.0f}};
	return Defaults;
}

bool ReadLightSave(const UObject* Save, FString& OutName, TArray<FCapturedLight>& OutLights)
{
	const UScriptStruct* List = nullptr;
	const void* Value = FindSavedList(Save, List);
	if (!Value)
	{
		// The outputs are left as they were.
		return false;
	}
	OutName = CastField<FStrProperty>(FindAuthored(List, TEXT("name")))->GetPropertyValue_InContainer(Value);
	const FArrayProperty* Records = CastField<FArrayProperty>(FindAuthored(List, TEXT("parament")));
	const UScriptStruct* Singer = CastField<FStructProperty>(Records->Inner)->Struct;
	FScriptArrayHelper Helper(Records, Records->ContainerPtrToValuePtr<void>(Value));
	OutLights.Reset();
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		OutLights.Add(ReadRecord(Singer, Helper.GetRawPtr(Index)));
	}
	return true;
}

int32 CountSavedCaptures(const UObject* Save)
{
	const FArrayProperty* Array =
		Save ? CastField<FArrayProperty>(FindAuthored(Save->GetClass(), TEXT("all light save"))) : nullptr;
	// An empty array gives 0, while a save whose variable is a single list gives -1, not 1.
	return Array ? FScriptArrayHelper(Array, Array->ContainerPtrToValuePtr<void>(Save)).Num() : -1;
}

// The current world is remembered before the body replaces it.
FScopedEditorLevel::FScopedEditorLevel(const TCHAR* MapName) : PreviousWorld(GEditor->GetEditorWorldContext().World())
{
	if (MapName)
	{
		World = UWorld::CreateWorld(EWorldType::Editor, false, FName(MapName),
			CreatePackage(*FString::Printf(TEXT("/Game/Maps/%s"), MapName)));
	}
	// With a null map name World is still null here, which empties the context.
	GEditor->GetEditorWorldContext().SetCurrentWorld(World);
}

FScopedEditorLevel::~FScopedEditorLevel()
{
	// The old world goes back first, so the context does not point at a world that is being
	// destroyed.
	GEditor->GetEditorWorldContext().SetCurrentWorld(PreviousWorld);
	if (World)
	{
		World->DestroyWorld(false);
	}
}

AActor* FScopedEditorLevel::AddActor(UClass* Class, const FString& Label, const FVector& Location,
	const FRotator& Rotation)
{
	// Needs a level that was opened with a map name.
	AActor* Actor = World->SpawnActor(Class, &Location, &Rotation);
	// Labels, unlike object names, may repeat, which lets a test place two lights called "Lamp".
	Actor->SetActorLabel(Label);
	return Actor;
}

#endif
