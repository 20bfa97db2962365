/*
 * Turns HTTP requests into lookups and uploads on folder stores, and writes the answer, including
 * the failures, into the response. A caller must add no answer of its own once one of these
 * functions has refused a request.
 */
#include "FileFolderReplies.h"

#include <fstream>
#include <iterator>

namespace FakeContent
{
	std::optional<std::string> RequireQuery(const FFakeRequest& Request, FFakeResponse& Response,
		const std::string& Name)
	{
		const std::optional<std::string> Value = Request.FindQuery(Name);
		// "?path=" and no path at all are treated alike, so a returned value is never empty.
		if (!Value || Value->empty())
		{
			Response.SetJson({{"error", Name + " required"}}, 400);
			return std::nullopt;
		}
		return Value;
	}

	void ReplyWithFile(const std::optional<FFakeStoredFile>& File, FFakeResponse& Response)
	{
		if (!File)
		{
			Response.SetJson({{"error", "not found"}}, 404);
			return;
		}
		Response.SetText(File->Bytes, "application/octet-stream");
		Response.AddHeader("Last-Modified", FormatHttpDate(File->Mtime));
	}

	void StoreUploadedFile(FFakeFileFolders& Store, const FFakeRequest& Request, FFakeResponse& Response,
		const std::string& FolderField)
	{
		const FMultipartPart* Folder = Request.FindPart(FolderField);
		const FMultipartPart* Path = Request.FindPart("path");
		const FMultipartPart* File = Request.FindPart("file");
		// A folder or path that was sent as a file, with a file name, is refused like a missing
		// one. The file part is held to less: it needs a file name but may have no bytes.
		const auto IsText = [](const FMultipartPart* Part)
		{ return Part && !Part->bHasFileName && !Part->Content.empty(); };
		if (!Request.bPartsWellFormed || !IsText(Folder) || !IsText(Path) || !File || !File->bHasFileName)
		{
			Response.SetJson({{"success", false}, {"message", FolderField + ", path and file required"}}, 400);
			return;
		}
		std::string Bytes = File->Content;
		// A part that names a ContentFile has its bytes on disk, and those replace Content. Binary
		// mode keeps the bytes unchanged.
		if (!File->ContentFile.empty())
		{
			std::ifstream Streamed(File->ContentFile, std::ios::binary);
			Bytes.assign(std::istreambuf_iterator<char>(Streamed), std::istreambuf_iterator<char>());
		}
		Store.Put(Folder->Content, Path->Content, std::move(Bytes));
		Response.SetJson({{"success", true}});
	}
}
