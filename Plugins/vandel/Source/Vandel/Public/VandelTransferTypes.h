#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"

/** What a transfer job moves; passed to the progress and file-selection callbacks. */
enum class EVandelTransferType : uint8
{
	PakUpload = 0,
	/** A chunk's sources towards the server, and backup uploads. */
	UAssetUpload = 1,
	/** A chunk's sources from the server, and backup downloads. */
	UAssetDownload = 2,
	PluginContent = 3,
};

/** (bOk, Subject, Message): raised once when a packaging or transfer job ends or is refused; Subject is the chunk id or backup name. */
DECLARE_DELEGATE_ThreeParams(FOnVandelTransferDone, bool, const FString&, const FString&);

/** (Type, Subject, Fraction of the whole job from 0 to 1, Text for the user). */
DECLARE_DELEGATE_FourParams(FOnVandelTransferProgress, EVandelTransferType, const FString&, float, const FString&);
