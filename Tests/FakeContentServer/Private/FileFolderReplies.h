// Replies that the file endpoint groups share.
#pragma once

#include "FakeFileFolders.h"
#include "FakeHttpTypes.h"

namespace FakeContent
{
	/** The query parameter, or a 400 answer (and nullopt) when it is missing or empty. */
	std::optional<std::string> RequireQuery(const FFakeRequest& Request, FFakeResponse& Response,
		const std::string& Name);

	/** The file's bytes with its time as "Last-Modified", or 404 when there is no such file. */
	void ReplyWithFile(const std::optional<FFakeStoredFile>& File, FFakeResponse& Response);

	/**
	 * Stores the multipart upload of one file: text fields FolderField (the folder) and "path", file field "file".
	 * Answers {"success": true}, or 400 when a part is missing or empty.
	 */
	void StoreUploadedFile(FFakeFileFolders& Store, const FFakeRequest& Request, FFakeResponse& Response,
		const std::string& FolderField);
}
