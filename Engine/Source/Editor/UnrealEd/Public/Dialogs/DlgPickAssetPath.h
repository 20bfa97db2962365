// A modal dialog that asks for the folder and name of a new asset.
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformMisc.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class UNREALED_API SDlgPickAssetPath : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SDlgPickAssetPath)
		: _AllowReadOnlyFolders(false)
		{
		}
		SLATE_ARGUMENT(FText, Title)
		SLATE_ARGUMENT(FText, DefaultAssetPath)
		SLATE_ARGUMENT(bool, AllowReadOnlyFolders)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** Ok once the user confirmed a path, Cancel otherwise. */
	EAppReturnType::Type ShowModal();

	/** The chosen folder, e.g. "/Game/Characters". */
	const FText& GetAssetPath() { return AssetPath; }
	/** The chosen asset name, e.g. "ABP_Hero_Collision". */
	const FText& GetAssetName() { return AssetName; }
	/** Folder and name, e.g. "/Game/Characters/ABP_Hero_Collision". */
	FText GetFullAssetPath();

private:
	FText Title;
	FText AssetPath;
	FText AssetName;
};
