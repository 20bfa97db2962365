/*
 * Reads the lights of the editor's level and writes them as one save through blueprint types known
 * only at run time. CaptureSceneLights settles a free file name, loads and checks the types, fills
 * a temporary list value with one record per light, copies that into a new save object and writes
 * it to a slot. The checks must come before the filling, because the later steps treat raw struct
 * memory as the types that were checked. Each failing step leaves its reason in the result's
 * message and ends the capture.
 */
#include "Saves/VandelLightCapture.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/RectLightComponent.h"
#include "Components/SpotLightComponent.h"
#include "Editor.h"
#include "Engine/Light.h"
#include "EngineUtils.h"
#include "GameFramework/SaveGame.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "UObject/StructOnScope.h"
#include "UObject/UnrealType.h"
#include "VandelSafeName.h"
#include "basechunk.h"

namespace
{
	const TCHAR* const SingerPath = TEXT("/vandel/BluePrints/struct/newlight_singer.newlight_singer");
	const TCHAR* const ListPath = TEXT("/vandel/BluePrints/struct/newlights.newlights");
	const TCHAR* const SaveClassPath = TEXT("/vandel/BluePrints/struct/single_light_save.single_light_save_C");
	const TCHAR* const LightCategory = TEXT("light");
	const TCHAR* const SaveVariable = TEXT("all light save");
	// Limits the text lines of the result, not the number of lights saved.
	constexpr int32 MaxLines = 50;
	constexpr int32 MaxNameSuffix = 999;

	/** The blueprint types of a light save, loaded and checked. */
	struct FLightSaveTypes
	{
		UScriptStruct* Singer = nullptr;
		UScriptStruct* List = nullptr;
		UClass* SaveClass = nullptr;
		const FStructProperty* SingerParameters = nullptr;
		const FArrayProperty* ListRecords = nullptr;
	};

	/** What the capture takes of one light component beyond what every light has. */
	struct FLightShape
	{
		uint8 Type = 0;
		const TCHAR* Label = TEXT("");
		float SizeX = 1.0f;
		float SizeY = 1.0f;
		float Radius = 0.0f;
		float SoftRadius = 0.0f;
		float Length = 0.0f;
		float Distance = 0.0f;
		UTexture* Texture = nullptr;
	};

	/** Record names unique within one capture: a label, then label_2, label_3 ..., all compared without case. */
	class FUniqueLightNames
	{
	public:
		FString Make(const FString& Label)
		{
			// Count is the last number tried for this label and starts at 0. Labels "Lamp",
			// "Lamp", "Lamp_2" give "Lamp", "Lamp_2" and "Lamp_2_2": the third finds its plain
			// label already used and moves on to count 2.
			int32& Count = Counts.FindOrAdd(Label);
			FString Name;
			// A label such as "Lamp_2" may already have taken a generated name, so counting goes on past it.
			do
			{
				++Count;
				Name = Count == 1 ? Label : FString::Printf(TEXT("%s_%d"), *Label, Count);
			} while (Used.Contains(Name));
			Used.Add(Name);
			return Name;
		}

	private:
		TMap<FString, int32> Counts;
		TSet<FString> Used;
	};

	UWorld* GetEditorWorld()
	{
		// This is the world being edited, not the copy that runs during play in the editor.
		return GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	}

	FString GetLightFolder()
	{
		return FPaths::ProjectSavedDir() / TEXT("SaveGames") / LightCategory;
	}

	/** Name, or Name_2 ... Name_999 when a save of that name exists; Name again when all of them exist. */
	FString MakeFreeName(const FString& Folder, const FString& Name)
	{
		// The "/" binds before the "+", so the extension is added to the joined path.
		if (!FPaths::FileExists(Folder / Name + TEXT(".sav")))
		{
			return Name;
		}
		// Suffixes start at 2 because the plain name is the first. With "room.sav" and
		// "room_2.sav" present the result is "room_3".
		for (int32 Suffix = 2; Suffix <= MaxNameSuffix; ++Suffix)
		{
			const FString Candidate = FString::Printf(TEXT("%s_%d"), *Name, Suffix);
			if (!FPaths::FileExists(Folder / Candidate + TEXT(".sav")))
			{
				return Candidate;
			}
		}
		return Name;
	}

	// Returns the first match in field order, a struct's own properties before inherited ones. The
	// callers rely on this when several names would fit.
	FProperty* FindProperty(const UStruct* Struct, TFunctionRef<bool(const FProperty&)> Predicate)
	{
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			if (Predicate(**It))
			{
				return *It;
			}
		}
		return nullptr;
	}

	FString GetTrimmedAuthoredName(const FProperty& Property)
	{
		return Property.GetAuthoredName().TrimStartAndEnd();
	}

	/** The save class's variable: the one named so exactly, else the first whose name begins so. */
	FProperty* FindSaveVariable(const UClass* SaveClass)
	{
		// The whole class is searched for the exact name before any prefix is tried, so a longer
		// name declared earlier cannot win.
		FProperty* Exact = FindProperty(SaveClass, [](const FProperty& Property)
		{ return GetTrimmedAuthoredName(Property).Equals(SaveVariable, ESearchCase::IgnoreCase); });
		return Exact ? Exact
					 : FindProperty(SaveClass, [](const FProperty& Property)
		{ return GetTrimmedAuthoredName(Property).StartsWith(SaveVariable, ESearchCase::IgnoreCase); });
	}

	FString JoinFields(const UStruct* Struct, TFunctionRef<FString(const FProperty&)> Describe)
	{
		TArray<FString> Fields;
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			Fields.Add(Describe(**It));
		}
		return FString::Join(Fields, TEXT(" | "));
	}

	FString GetNameOrNone(const UObject* Object)
	{
		return Object ? Object->GetName() : FString(TEXT("None"));
	}

	/** Loads the two structs and the save class and checks the fields the capture fills. */
	bool LoadTypes(FLightSaveTypes& Out, FString& OutMessage)
	{
		// A failed load gives null, and the cast passes it on, so all three are tried before the
		// test and the message can tell which ones are missing.
		Out.Singer = Cast<UScriptStruct>(StaticLoadObject(UScriptStruct::StaticClass(), nullptr, SingerPath));
		Out.List = Cast<UScriptStruct>(StaticLoadObject(UScriptStruct::StaticClass(), nullptr, ListPath));
		Out.SaveClass = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, SaveClassPath));
		if (!Out.Singer || !Out.List || !Out.SaveClass)
		{
			const auto OkOrNull = [](const UObject* Object) { return Object ? TEXT("ok") : TEXT("null"); };
			OutMessage =
				FString::Printf(TEXT("加载结构/存档类失败: newlight_singer=%s newlights=%s single_light_save=%s"),
					OkOrNull(Out.Singer), OkOrNull(Out.List), OkOrNull(Out.SaveClass));
			return false;
		}
		Out.SingerParameters = CastField<FStructProperty>(FVandelLightCapture::FindField(Out.Singer, TEXT("parament")));
		if (!Out.SingerParameters)
		{
			OutMessage = FString::Printf(TEXT("newlight_singer 里找不到 parament 字段。实际字段: [%s]"),
				*FVandelLightCapture::DescribeFields(Out.Singer));
			return false;
		}
		// FillParameters writes to this member as a native FMapTrio, so a different struct here
		// would mean writing over memory of another layout.
		if (Out.SingerParameters->Struct != FMapTrio::StaticStruct())
		{
			OutMessage = FString::Printf(TEXT("newlight_singer.parament 类型不是 MapTrio, 实际: %s"),
				*GetNameOrNone(Out.SingerParameters->Struct));
			return false;
		}
		// Checked only for its kind, and looked up again for each record. SetNumberField does
		// nothing for other kinds, so without this test the records would be saved without their
		// type and no message.
		const FProperty* Type = FVandelLightCapture::FindField(Out.Singer, TEXT("type"));
		if (!CastField<FNumericProperty>(Type) && !CastField<FEnumProperty>(Type))
		{
			OutMessage = FString::Printf(TEXT("newlight_singer 里 type 不是数字属性(int/enum)。实际字段: [%s]"),
				*FVandelLightCapture::DescribeFields(Out.Singer));
			return false;
		}
		Out.ListRecords = CastField<FArrayProperty>(FVandelLightCapture::FindField(Out.List, TEXT("parament")));
		const FStructProperty* Element = Out.ListRecords ? CastField<FStructProperty>(Out.ListRecords->Inner) : nullptr;
		// The element must be the very struct loaded above, because records of that type are
		// copied straight into the array's memory.
		if (!Element || Element->Struct != Out.Singer)
		{
			OutMessage = FString::Printf(TEXT("newlights 里找不到 Array<newlight_singer>。实际字段: [%s]"),
				*FVandelLightCapture::DescribeFields(Out.List));
			return false;
		}
		return true;
	}

	/** The capture's view of a light component, tested from the most derived kind down; false for other kinds. */
	bool DescribeLight(const ULightComponentBase& Light, FLightShape& Out)
	{
		if (const URectLightComponent* Rect = Cast<const URectLightComponent>(&Light))
		{
			// For a rect light the two radius slots carry the barn door angle and length. It is
			// the only kind that supplies a texture.
			Out = {0, TEXT("A-矩形"), Rect->SourceWidth, Rect->SourceHeight, Rect->BarnDoorAngle, Rect->BarnDoorLength,
				0.0f, Rect->AttenuationRadius, Rect->SourceTexture};
			return true;
		}
		// A spot light component is also a point light component in the engine, so testing for
		// point first would record every spot light as type 2.
		if (const USpotLightComponent* Spot = Cast<const USpotLightComponent>(&Light))
		{
			Out = {1, TEXT("B-聚光"), Spot->InnerConeAngle, Spot->OuterConeAngle, Spot->SourceRadius,
				Spot->SoftSourceRadius, Spot->SourceLength, Spot->AttenuationRadius};
			return true;
		}
		if (const UPointLightComponent* Point = Cast<const UPointLightComponent>(&Light))
		{
			Out = {2, TEXT("C-点光"), 1.0f, 1.0f, Point->SourceRadius, Point->SoftSourceRadius, Point->SourceLength,
				Point->AttenuationRadius};
			return true;
		}
		if (const UDirectionalLightComponent* Directional = Cast<const UDirectionalLightComponent>(&Light))
		{
			// Length, Distance and Texture are left out and take their defaults of 0, 0 and null.
			Out = {3, TEXT("D-直射"), 1.0f, 1.0f, Directional->LightSourceAngle, Directional->LightSourceSoftAngle};
			return true;
		}
		return false;
	}

	/** The light's parameters; its place is the actor's, from its root component, not the light component's own. */
	void FillParameters(FMapTrio& Trio, const AActor& Actor, const ULightComponent& Light, const FLightShape& Shape)
	{
		const USceneComponent* Root = Actor.GetRootComponent();
		// An actor without a root component is recorded at the origin, without rotation.
		const FTransform Transform = Root ? Root->GetComponentTransform() : FTransform::Identity;
		const FVector Location = Transform.GetLocation();
		const FRotator Rotation = Transform.Rotator();
		// The keys are the names under which the values are saved, so renaming one changes the
		// save's content. Note that "sx" and "sy" are the kind's own sizes while "sz" is the
		// intensity, and that "deth" is a flag stored as 1 or 0.
		const TPair<const TCHAR*, float> Parameters[] = {
			{TEXT("x"), Location.X},
			{TEXT("y"), Location.Y},
			{TEXT("z"), Location.Z},
			{TEXT("roll"), Rotation.Roll},
			{TEXT("pitch"), Rotation.Pitch},
			{TEXT("yaw"), Rotation.Yaw},
			{TEXT("sx"), Shape.SizeX},
			{TEXT("sy"), Shape.SizeY},
			{TEXT("sz"), Light.Intensity},
			{TEXT("deth"), Light.bTransmission ? 1.0f : 0.0f},
			{TEXT("radius"), Shape.Radius},
			{TEXT("sradius"), Shape.SoftRadius},
			{TEXT("len"), Shape.Length},
			{TEXT("distance"), Shape.Distance},
			{TEXT("pixel"), static_cast<float>(Light.SamplesPerPixel)},
			{TEXT("temp"), Light.Temperature},
			{TEXT("indirect"), Light.IndirectLightingIntensity},
			{TEXT("volumetric"), Light.VolumetricScatteringIntensity},
		};
		for (const TPair<const TCHAR*, float>& Parameter : Parameters)
		{
			Trio.Parameters.Add(FName(Parameter.Key), Parameter.Value);
		}
		// The conversion from the byte color decodes sRGB to linear, so a channel of 255 becomes
		// 1.0 and one of 128 about 0.22.
		Trio.Colors.Add(FName(TEXT("color")), FLinearColor(Light.LightColor));
		// Without a texture the key is absent rather than present with null.
		if (Shape.Texture)
		{
			Trio.Textures.Add(FName(TEXT("tex")), Shape.Texture);
		}
	}

	/** Appends one record per captured light of the world to the "parament" array of the newlights value ListData. */
	void CaptureLights(const UWorld& World, const FLightSaveTypes& Types, void* ListData,
		FVandelLightCaptureResult& Result)
	{
		// The helper works directly on the array inside ListData, so added records belong to that
		// value and are freed with it.
		FScriptArrayHelper Records(Types.ListRecords, Types.ListRecords->ContainerPtrToValuePtr<void>(ListData));
		FUniqueLightNames Names;
		// Only ALight actors are visited. A light component on another kind of actor is neither
		// captured nor counted as skipped.
		for (TActorIterator<ALight> It(&World); It; ++It)
		{
			const ALight* Actor = *It;
			TArray<ULightComponentBase*> Lights;
			Actor->GetComponents(Lights);
			// The loop below has nothing to do for such an actor, so it is counted here.
			if (Lights.IsEmpty())
			{
				++Result.SkippedCount;
			}
			// An actor with several light components gives several records. They share its label
			// and transform, and the name generator tells them apart: "Lamp", "Lamp_2".
			for (const ULightComponentBase* Light : Lights)
			{
				FLightShape Shape;
				if (!IsValid(Light) || Light->IsBeingDestroyed() || !DescribeLight(*Light, Shape))
				{
					++Result.SkippedCount;
					continue;
				}
				// Every kind captured is a ULightComponent.
				const ULightComponent& Lit = *CastChecked<const ULightComponent>(Light);
				const FString Name = Names.Make(Actor->GetActorLabel());
				// A fresh, initialized record for each light, destroyed at the end of the pass, so
				// no map entry carries over from the light before.
				FStructOnScope Record(Types.Singer);
				FVandelLightCapture::SetStringField(Types.Singer, Record.GetStructMemory(), TEXT("name"), Name);
				FVandelLightCapture::SetNumberField(Types.Singer, Record.GetStructMemory(), TEXT("type"), Shape.Type);
				FillParameters(*Types.SingerParameters->ContainerPtrToValuePtr<FMapTrio>(Record.GetStructMemory()),
					*Actor, Lit, Shape);
				// The element's address is taken after the array has grown, since growing can move
				// the elements. The struct copy duplicates the strings and maps properly, which a
				// plain memory copy would not, and the temporary record can then be destroyed.
				Types.Singer->CopyScriptStruct(Records.GetRawPtr(Records.AddValue()), Record.GetStructMemory());

				++Result.LightCount;
				// Lights past the limit are still recorded and counted.
				if (Result.Lines.Num() < MaxLines)
				{
					Result.Lines.Add(FString::Printf(TEXT("%s [%s]  intensity=%.1f  temp=%.0f"), *Name, Shape.Label,
						Lit.Intensity, Lit.Temperature));
				}
			}
		}
	}

	/** Puts the newlights value into the save object's "all light save" variable (a struct, or an array of one). */
	bool PlaceCapture(UObject& Save, const FLightSaveTypes& Types, const void* ListData, FString& OutMessage)
	{
		const FProperty* Variable = FindSaveVariable(Types.SaveClass);
		if (!Variable)
		{
			// The quoted name with its length makes stray white space visible, which is what such
			// a mismatch may come down to.
			OutMessage = FString::Printf(TEXT("存档类里找不到 all light save 变量。实际字段: [%s]"),
				*JoinFields(Types.SaveClass, [](const FProperty& Property)
			{
				const FString Name = Property.GetAuthoredName();
				return FString::Printf(TEXT("\"%s\"(len=%d)"), *Name, Name.Len());
			}));
			return false;
		}
		void* Value = Variable->ContainerPtrToValuePtr<void>(&Save);
		const FString Fields = FVandelLightCapture::DescribeFields(Types.SaveClass);
		if (const FStructProperty* Struct = CastField<FStructProperty>(Variable))
		{
			// Equal struct types are the condition for the copy below, which works on untyped
			// memory.
			if (Struct->Struct != Types.List)
			{
				OutMessage = FString::Printf(TEXT("all light save 是结构体 %s, 但不是 newlights。实际字段: [%s]"),
					*GetNameOrNone(Struct->Struct), *Fields);
				return false;
			}
			Types.List->CopyScriptStruct(Value, ListData);
			return true;
		}
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Variable))
		{
			const FStructProperty* Element = CastField<FStructProperty>(Array->Inner);
			if (!Element || Element->Struct != Types.List)
			{
				const FString ElementName = Element ? GetNameOrNone(Element->Struct) : FString(TEXT("?"));
				OutMessage = FString::Printf(TEXT("all light save 是数组, 但元素不是 newlights(%s)。实际字段: [%s]"),
					*ElementName, *Fields);
				return false;
			}
			// The save holds exactly this capture.
			FScriptArrayHelper Elements(Array, Value);
			// Exactly one element must remain whatever the class defaults hold: an empty array
			// gains one, and an array of 3 loses the 2 from index 1 on. Element 0 is then
			// overwritten in full.
			if (Elements.Num() == 0)
			{
				Elements.AddValue();
			}
			if (Elements.Num() > 1)
			{
				Elements.RemoveValues(1, Elements.Num() - 1);
			}
			Types.List->CopyScriptStruct(Elements.GetRawPtr(0), ListData);
			return true;
		}
		OutMessage = FString::Printf(TEXT("all light save 类型不对: %s。实际字段: [%s]"),
			*Variable->GetClass()->GetName(), *Fields);
		return false;
	}
}

// Everything is built in memory, and the save file is written only at the last step, so an earlier
// failure leaves no save behind. The counts and lines gathered up to that point stay in the
// result.
FVandelLightCaptureResult FVandelLightCapture::CaptureSceneLights(const FString& SaveName)
{
	FVandelLightCaptureResult Result;
	FString Name = SaveName.TrimStartAndEnd();
	if (Name.IsEmpty())
	{
		Name = MakeDefaultSaveName();
	}
	// The name becomes a file in the light folder: it must not lead out of it or into a folder no list shows.
	if (!FVandelSafeName::IsSafeFileName(Name))
	{
		Result.Message = FString::Printf(TEXT("存档名包含非法字符: %s"), *Name);
		return Result;
	}
	const FString Folder = GetLightFolder();
	// Creates missing parent folders as well. This happens before the later checks, so the folder
	// can exist even when the capture fails.
	IFileManager::Get().MakeDirectory(*Folder, true);
	// Settled before the list is filled, because the name is stored inside the save too and has to
	// match the file. If every numbered name is taken, the plain name comes back and that save is
	// replaced.
	Name = MakeFreeName(Folder, Name);

	const UWorld* World = GetEditorWorld();
	if (!World)
	{
		Result.Message = TEXT("拿不到编辑器世界(没打开关卡?)");
		return Result;
	}
	FLightSaveTypes Types;
	// The reason for a failure is written straight into the result's message.
	if (!LoadTypes(Types, Result.Message))
	{
		return Result;
	}

	// Owns the list value and destroys it on every return below.
	FStructOnScope List(Types.List);
	SetStringField(Types.List, List.GetStructMemory(), TEXT("name"), Name);
	CaptureLights(*World, Types, List.GetStructMemory(), Result);
	// A level without usable lights writes no file; the skipped count still tells whether some
	// were passed over.
	if (Result.LightCount == 0)
	{
		Result.Message =
			FString::Printf(TEXT("没采到任何灯（关卡 %s）。确认关卡里有 Point/Spot/Rect/Directional Light"),
				*World->GetMapName());
		return Result;
	}

	// The class comes from an asset, so its base is tested before an object is made from it. The
	// transient package keeps that object out of any saved asset.
	USaveGame* Save = Types.SaveClass->IsChildOf(USaveGame::StaticClass())
		? NewObject<USaveGame>(GetTransientPackage(), Types.SaveClass)
		: nullptr;
	if (!Save)
	{
		Result.Message = TEXT("创建存档对象失败(single_light_save 类加载不对?)");
		return Result;
	}
	if (!PlaceCapture(*Save, Types, List.GetStructMemory(), Result.Message))
	{
		return Result;
	}
	// The slot name contains the subfolder. Slot "light/room" is written as "room.sav" in the
	// light folder, the place that was searched for a free name and that SavedName reports.
	const FString SlotName = FString(LightCategory) / Name;
	if (!UGameplayStatics::SaveGameToSlot(Save, SlotName, 0))
	{
		Result.Message = FString::Printf(TEXT("写存档失败: %s"), *SlotName);
		return Result;
	}
	// Set on this path alone, so a true bOk goes with a written file and a filled SavedName.
	Result.bOk = true;
	Result.SavedName = Folder / Name + TEXT(".sav");
	Result.Message = FString::Printf(TEXT("已保存: %d 盏灯 → %s/%s.sav"), Result.LightCount, LightCategory, *Name);
	return Result;
}

FString FVandelLightCapture::MakeDefaultSaveName()
{
	return FString::Printf(TEXT("场景灯光_%s"), *GetLevelName());
}

FString FVandelLightCapture::GetLevelName()
{
	const UWorld* World = GetEditorWorld();
	// The fallback lets a default name be made with no level open, as the popup does before any
	// capture.
	return World ? World->GetMapName() : FString(TEXT("Scene"));
}

FProperty* FVandelLightCapture::FindField(const UStruct* Struct, const TCHAR* Name)
{
	if (!Struct)
	{
		return nullptr;
	}
	// The wanted name is trimmed like the authored names it is compared with, so white space on
	// either side does not matter.
	const FString Wanted = FString(Name).TrimStartAndEnd();
	// An exact authored name wins over an internal-name prefix, so a member "name_old" never stands in for "name".
	FProperty* Exact = FindProperty(Struct, [&Wanted](const FProperty& Property)
	{ return GetTrimmedAuthoredName(Property).Equals(Wanted, ESearchCase::IgnoreCase); });
	if (Exact)
	{
		return Exact;
	}
	// The underscore ends the name: "type" finds an internal "type_4_..." but not
	// "typeface_4_...".
	const FString Prefix = Wanted + TEXT("_");
	return FindProperty(Struct, [&Prefix](const FProperty& Property)
	{ return Property.GetName().StartsWith(Prefix, ESearchCase::IgnoreCase); });
}

FString FVandelLightCapture::DescribeFields(const UStruct* Struct)
{
	return JoinFields(Struct,
		[](const FProperty& Property) { return FString::Printf(TEXT("\"%s\""), *Property.GetAuthoredName()); });
}

void FVandelLightCapture::SetStringField(const UStruct* Struct, void* Data, const TCHAR* Name, const FString& Value)
{
	// A missing field and one of another kind both give null here, so the one test covers both.
	if (const FStrProperty* String = CastField<FStrProperty>(FindField(Struct, Name)))
	{
		String->SetPropertyValue_InContainer(Data, Value);
	}
}

void FVandelLightCapture::SetNumberField(const UStruct* Struct, void* Data, const TCHAR* Name, uint8 Value)
{
	const FProperty* Field = FindField(Struct, Name);
	// An enum property is not itself numeric; its value lies in an underlying numeric property at
	// the same address, which does the writing. Byte and int fields take the branch below.
	if (const FEnumProperty* Enum = CastField<FEnumProperty>(Field))
	{
		Enum->GetUnderlyingProperty()->SetIntPropertyValue(Enum->ContainerPtrToValuePtr<void>(Data),
			static_cast<uint64>(Value));
		return;
	}
	if (const FNumericProperty* Numeric = CastField<FNumericProperty>(Field))
	{
		// The cast picks the unsigned overload; a bare uint8 would fit the signed and the unsigned
		// one equally well and not compile.
		Numeric->SetIntPropertyValue(Numeric->ContainerPtrToValuePtr<void>(Data), static_cast<uint64>(Value));
	}
}
