#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "VandelIconLibrary.generated.h"

/** 一个本地文件(按创建时间排序用) */
USTRUCT(BlueprintType)
struct VANDEL_API FVandelFileEntry
{
	GENERATED_BODY()

	/** 文件名(含扩展名) */
	UPROPERTY(BlueprintReadOnly, Category = "Vandel|File")
	FString FileName;

	/** 完整路径 */
	UPROPERTY(BlueprintReadOnly, Category = "Vandel|File")
	FString FullPath;

	/** 大小(字节) */
	UPROPERTY(BlueprintReadOnly, Category = "Vandel|File")
	int64 SizeBytes = 0;

	/** 文件创建时间(排序依据) */
	UPROPERTY(BlueprintReadOnly, Category = "Vandel|File")
	FDateTime CreatedAt;
};

UCLASS()
class VANDEL_API UVandelIconLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/** 图标目录(= <工程>/Content/Movies) */
	UFUNCTION(BlueprintPure, Category = "Vandel|Icon")
	static FString GetIconDir();

	/**
	 * 删除图标目录里的图片(png/jpg/jpeg/webp/bmp), mp4 等其他文件保留。返回删除的张数。
	 * 预览时在自己的生成逻辑之前调用, 清掉旧图标。
	 */
	UFUNCTION(BlueprintCallable, Category = "Vandel|Icon")
	static int32 ClearIconFiles();

	/**
	 * 列出目录下的全部文件, 按创建时间升序(= 客户端存档列表的顺序)。
	 * 改名或覆盖不会改变文件的创建时间, 所以顺序稳定。
	 * Extension 可写 "sav" / ".sav" / "*.sav", 留空 = 全部文件。
	 */
	UFUNCTION(BlueprintCallable, Category = "Vandel|File")
	static TArray<FVandelFileEntry> ListFilesByCreation(const FString& Dir, const FString& Extension);

private:
	// Empty: the save-game folder; a bare folder name: a folder inside it; anything else as given.
	static FString ResolveListDir(const FString& Dir);
};
