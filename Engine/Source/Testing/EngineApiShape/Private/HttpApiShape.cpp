// HTTP symbols the plug-ins use, in the engine's form.
#include "EngineApiShape.h"

#include "CoreMinimal.h"
#include "Interfaces/IHttpRequest.h"

namespace
{
	UE_API_SHAPE(bool (IHttpRequest::*)(TSharedRef<FArchive>), &IHttpRequest::SetResponseBodyReceiveStream);
}
