// Files of the fake content server kept in named folders: a chunk's sources (by chunk id), the backups (by backup
// name), the plug-in's content (one folder, ""), the launcher's downloads (one folder, "") and the item icons (by chunk
// id). Each kind is a store of its own (FFakeContentServer::GetState).
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace FakeContent
{
	struct FFakeStoredFile
	{
		/** Relative path inside its folder, exactly as stored. */
		std::string Path;
		std::string Bytes;
		/** 32 lower-case hexadecimal digits of the bytes' MD5. */
		std::string Md5;
		/** Modification time, seconds since 1970. */
		double Mtime = 0.0;
		/** The size that lists give: that of Bytes, or the one given for a file recorded by its listing alone. */
		unsigned long long Size = 0;
	};

	/**
	 * Thread-safe: endpoints run on the server's threads while tests read and seed the store. A path names the same
	 * file with either separator, as on the Windows servers; a stored file keeps the path it was last stored under.
	 */
	class FFakeFileFolders
	{
	public:
		/** Adds or replaces the file (same path, with case); the MD5 is computed; a zero Mtime stands for now. */
		void Put(const std::string& Folder, const std::string& Path, std::string Bytes, double Mtime = 0.0);
		/**
		 * Records a file by its listing alone (MD5, size and time as given, no bytes), for folders too large to hold in
		 * memory; a download of it gets no bytes.
		 */
		void PutListed(const std::string& Folder, const std::string& Path, std::string Md5, unsigned long long Size,
			double Mtime);
		std::optional<FFakeStoredFile> Find(const std::string& Folder, const std::string& Path) const;
		/** False when there was no such file. */
		bool Remove(const std::string& Folder, const std::string& Path);
		/** The folder's files in the order they were first stored. */
		std::vector<FFakeStoredFile> List(const std::string& Folder) const;
		/** The names of the folders holding files, in the order they were first used. */
		std::vector<std::string> GetFolderNames() const;

	private:
		void Store(const std::string& Folder, FFakeStoredFile File);

		struct FFolder
		{
			std::string Name;
			std::vector<FFakeStoredFile> Files;
		};

		mutable std::mutex Mutex;
		std::vector<FFolder> Folders;
	};

	/** A chunk's source files (the "-uasset" endpoints under "/admin/developer/"), by chunk id. */
	struct FFakeChunkSourceStore : FFakeFileFolders
	{
	};

	/** Backups (the backup endpoints under "/admin/developer/"), by name; a backup belongs to chunk C when its name starts with "C_". */
	struct FFakeBackupStore : FFakeFileFolders
	{
	};

	/** The plug-in's content ("/api/plugin_content/"), in the one folder "". */
	struct FFakePluginContentStore : FFakeFileFolders
	{
	};

	/** The launcher's downloads ("/Patching/launcher/downloads/<path>"), such as the plug-in's version file and update archive, in the one folder "". */
	struct FFakeLauncherDownloadStore : FFakeFileFolders
	{
	};

	/** Uploaded item icons ("/admin/developer/upload-icon"), by chunk id, each under its file name. */
	struct FFakeIconStore : FFakeFileFolders
	{
	};

	/** A chunk's screenshots (the screenshot endpoints and the public pictures), by chunk id; paths are file names. */
	struct FFakeScreenshotStore : FFakeFileFolders
	{
	};

	/** The text of a "Last-Modified" header for a time in seconds since 1970 (whole seconds, GMT). */
	std::string FormatHttpDate(double UnixSeconds);
}
