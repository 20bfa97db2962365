#include "Editor/EditorEngine.h"
#include "Testing/PlaySessionRequests.h"

namespace
{
	TArray<FRequestPlaySessionParams>& RecordedRequests()
	{
		static TArray<FRequestPlaySessionParams> Requests;
		return Requests;
	}
}

// The stand-in editor has no game to run: a request is recorded and goes no further.
void UEditorEngine::RequestPlaySession(const FRequestPlaySessionParams& InParams)
{
	RecordedRequests().Add(InParams);
}

TArray<FRequestPlaySessionParams> FPlaySessionRequests::Get()
{
	return RecordedRequests();
}

void FPlaySessionRequests::Reset()
{
	RecordedRequests().Reset();
}
