// The game's content model: the row structs of the chunk DataTables and the structs nested in them. Stored tables and
// the game client depend on every name, value and default here.
#pragma once

#include "CoreMinimal.h"
#include "ChaosClothAsset/ClothAsset.h"
#include "Engine/DataTable.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/StaticMesh.h"
#include "Engine/Texture.h"
#include "Engine/Texture2D.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GroomAsset.h"
#include "GroomBindingAsset.h"
#include "Materials/MaterialInstance.h"
#include "NiagaraSystem.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "Templates/SubclassOf.h"
#include "UObject/SoftObjectPtr.h"
#include "basechunk.generated.h"

/** 角色性别/体型枚举（对应 strurt/character_base） */
UENUM(BlueprintType)
enum class ECharacterBase : uint8
{
	// The entries take the values 0, 1 and 2 from their position, so a new entry goes at the end
	// to leave the existing numbers unchanged.
	Man UMETA(DisplayName = "man"),
	Woman UMETA(DisplayName = "woman"),
	Other UMETA(DisplayName = "other"),
};

/** 配置类型枚举（对应 strurt/config） */
UENUM(BlueprintType)
enum class EConfigType : uint8
{
	// The values are explicit and have gaps at 3 and 5, so they do not work as dense indices: a
	// loop over 0 to 4 would never reach Iris, which is 6. Give a new entry its own number,
	// because without one it takes the previous value plus one.
	Character = 0 UMETA(DisplayName = "character"),
	Hair = 1 UMETA(DisplayName = "hair"),
	Asset = 2 UMETA(DisplayName = "asset"),
	Face = 4 UMETA(DisplayName = "face"),
	Iris = 6 UMETA(DisplayName = "iris"),
};

/**
 * 贴图/参数/颜色 三件套（map 版）
 * 替代 face_zr / iris / haircolor / mat_config 中的重复 map 成员
 */
USTRUCT(BlueprintType)
struct VANDEL_API FMapTrio
{
	// The three maps are independent, so one name may appear in each of them. FName keys ignore
	// case, so "Color" and "color" are the same key within a map.
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TMap<FName, TObjectPtr<UTexture>> Textures;

	// A missing key differs from a stored 0: Find returns null for the first and a pointer to 0
	// for the second, while FindRef returns 0 for both.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TMap<FName, float> Parameters;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TMap<FName, FLinearColor> Colors;
};

/** 材质参数三件套（专用，新增条目自动携带 two color/bg/ed 默认参数） */
USTRUCT(BlueprintType)
struct VANDEL_API FMaterialTrio : public FMapTrio
{
	// The derived type adds no fields, so copying it into an FMapTrio loses nothing; the two
	// differ only in what a new instance starts with.
	GENERATED_BODY()

	FMaterialTrio();
};

/** 毛发/睫毛配置（对应 strurt/grooms） */
USTRUCT(BlueprintType)
struct VANDEL_API FGrooms
{
	// The constructor body runs after the initialisers below, so anything it assigns replaces
	// these nulls.
	GENERATED_BODY()

	FGrooms();

	// This is a hard reference: loading a table that holds it loads the asset too, and UPROPERTY
	// lets the garbage collector see the pointer.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UGroomAsset> Groom = nullptr;

	// A binding asset is built for one groom and one target skeletal mesh, so it has to be changed
	// together with either of them.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UGroomBindingAsset> Bind = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UPhysicsAsset> Collision = nullptr;

	// Held by value: copying an FGrooms duplicates these maps, while the textures they point to
	// stay shared.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FMapTrio Parameters;
};

/** 特效配置（对应 strurt/vfx_config） */
USTRUCT(BlueprintType)
struct VANDEL_API FVFX
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UNiagaraSystem> VFX = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FMapTrio Parameters;
};

/** 头部配置（对应 strurt/head） */
USTRUCT(BlueprintType)
struct VANDEL_API FHead
{
	GENERATED_BODY()

	FHead();

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<USkeletalMesh> HeadMesh = nullptr;

	// Accepts constant and dynamic instances, but not a plain UMaterial, which does not derive
	// from UMaterialInstance.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UMaterialInstance> Material = nullptr;

	// Each eye has its own maps, so a change meant for both has to be written to LeftEye and
	// RightEye.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FMapTrio LeftEye;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FMapTrio RightEye;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FGrooms Eyelash;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FGrooms Eyebrow;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FMapTrio Makeup;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FMapTrio Tattoo;
};

/** 角色挂载资产配置（对应 strurt/CharacterAsset） */
USTRUCT(BlueprintType)
struct VANDEL_API FCharacterAsset
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config", meta = (DisplayName = "Head?"))
	bool bIsHead = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<USkeletalMesh> SkeletalMesh = nullptr;

	// The struct does not make the two mesh fields exclusive: either, both or neither may be set,
	// and the code that reads it has to handle each case.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UStaticMesh> StaticMesh = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FTransform Offset = FTransform::Identity;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UTexture2D> HeadMask = nullptr;

	// The type admits any UObject class, so code that needs an animation class has to check for
	// it, and for null, before use.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TSubclassOf<UObject> AnimBlueprint;

	// The value type is FMaterialTrio so that a new entry gets its constructor's defaults; with
	// FMapTrio it would start with empty maps.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TMap<FName, FMaterialTrio> Materials;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TArray<FGrooms> Grooms;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TArray<FVFX> VFX;

	// A newly added element is null until an asset is picked, so loops have to test each one.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TArray<TObjectPtr<UChaosClothAsset>> ChaosClothes;

	// Values are floats, so whole numbers are exact only up to 16,777,216. FString keys ignore
	// case here as well.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TMap<FString, float> OtherCommands;
};

/** 角色配置主结构体（对应 strurt/character_config），作为 DataTable 行结构体 */
USTRUCT(BlueprintType)
struct VANDEL_API FCharacterConfig : public FTableRowBase
{
	// The table's row name is stored outside this struct, so changing Name does not change the key
	// used to find the row.
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FName Name;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	EConfigType Config = EConfigType::Character;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	ECharacterBase CharacterBase = ECharacterBase::Man;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<USkeletalMesh> BaseBody = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TArray<FGrooms> Hairs;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FHead Head;

	// Nesting runs from the row to an asset, to a material entry, to its maps: a texture is
	// reached through Asset, then Materials, then Textures, and any of the three lookups may find
	// nothing.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TMap<FName, FCharacterAsset> Asset;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TMap<FString, float> OtherCommands;
};

/** 3001 发型: 贴图 + 多套 FGrooms */
USTRUCT(BlueprintType)
struct VANDEL_API FPublicHairRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UTexture> tb = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TArray<FGrooms> groom;
};

/** 3002 眼睛: 3 张贴图 */
USTRUCT(BlueprintType)
struct VANDEL_API FPublicIrisRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UTexture> color = nullptr;

	// Tables store this column under the property name exactly as spelled; renaming it without a
	// core redirect makes saved values load as null.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UTexture> hightlight = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UTexture> vfx = nullptr;
};

/** 3003 脸部: 贴图 + 材质实例 + FMapTrio 参数 */
USTRUCT(BlueprintType)
struct VANDEL_API FPublicFaceRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UTexture> tb = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TObjectPtr<UMaterialInstance> baseface = nullptr;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FMapTrio facezr;
};

/** 3004 道具: 挂载 socket 名 + FCharacterAsset */
USTRUCT(BlueprintType)
struct VANDEL_API FPublicPropRow : public FTableRowBase
{
	// An unset socket is NAME_None, which in Unreal attaches to the parent component itself rather
	// than to a named socket.
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FName socket;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FCharacterAsset asset;
};

/**
 * ===== 场景(5xxx) DataTable 行结构体 =====
 * 名称 + 软世界引用(地图) (+ 分类)
 */
USTRUCT(BlueprintType)
struct VANDEL_API FSceneConfigRow : public FTableRowBase
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FName Name;

	// Only the path is stored, so loading the table does not load the map; Get returns null until
	// the level has been loaded.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TSoftObjectPtr<UWorld> Level;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	int32 Category = 0;
};

/**
 * ===== 伴宠(6xxx) / 自定义(7xxx, 8xxx, 9xxx) DataTable 行结构体: Actor 模式 =====
 * 内容在 Actor 蓝图里设计: 插件 Content 里的父蓝图是模板, 每个条目是它的一个子蓝图, 行里只记名称和类。
 * 类引用用硬引用(TSubclassOf)而不是软引用, cook 时引用的蓝图会自动进包。
 */
USTRUCT(BlueprintType)
struct VANDEL_API FPetConfigRow : public FTableRowBase
{
	// The row holds a class, not an instance: an actor has to be spawned from it, and an unfilled
	// row has a null class.
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	FName Name;

	/**
	 * 该条目对应的 Actor 蓝图类(继承插件 Content 里的 /vandel/BluePrints/pet/pet_actor)。
	 *
	 * 用 **TSubclassOf(硬引用)** 而不是 TSoftClassPtr:
	 *   · 硬引用 → cook 时**自动**带进包, 不依赖 VandelDataTableScanner 会不会扫到软引用
	 *   · 代价: 打开这张表会把引用的蓝图一起加载进内存 —— 伴宠数量不多, 可以接受
	 *   · 配套: 插件「创建标签」会自动在 /Game/pet/<chunkId>/ 下建 BP_<chunkId> 子类
	 */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config")
	TSubclassOf<AActor> Pet;
};
