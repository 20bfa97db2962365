#include "HeaderTool.h"

#include "BlueprintTypes.h"
#include "CodeWriter.h"
#include "HeaderParser.h"
#include "HeaderToolError.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace HeaderTool
{
	namespace
	{
		namespace fs = std::filesystem;

		bool ReadFile(const fs::path& Path, std::string& OutText)
		{
			std::ifstream Stream(Path, std::ios::binary);
			if (!Stream)
			{
				return false;
			}
			std::ostringstream Buffer;
			Buffer << Stream.rdbuf();
			OutText = Buffer.str();
			return true;
		}

		// Leaves an unchanged file untouched so that what includes it is not rebuilt.
		bool WriteIfChanged(const fs::path& Path, const std::string& Text)
		{
			std::string Existing;
			if (ReadFile(Path, Existing) && Existing == Text)
			{
				return true;
			}
			const fs::path Temp = Path.string() + ".tmp";
			{
				std::ofstream Stream(Temp, std::ios::binary | std::ios::trunc);
				Stream << Text;
				if (!Stream.flush())
				{
					return false;
				}
			}
			std::error_code Error;
			fs::rename(Temp, Path, Error);
			return !Error;
		}

		bool HasReflectionMarkers(const std::string& Source)
		{
			for (const char* Marker : {"UCLASS", "USTRUCT", "UENUM", "UINTERFACE"})
			{
				size_t Pos = Source.find(Marker);
				while (Pos != std::string::npos)
				{
					const bool bWordStart = Pos == 0
						|| !(std::isalnum(static_cast<unsigned char>(Source[Pos - 1])) || Source[Pos - 1] == '_');
					const char After =
						Pos + std::strlen(Marker) < Source.size() ? Source[Pos + std::strlen(Marker)] : '\0';
					if (bWordStart && (After == '(' || After == ' ' || After == '\t'))
					{
						return true;
					}
					Pos = Source.find(Marker, Pos + 1);
				}
			}
			return false;
		}

		struct FParsedSource
		{
			FHeaderContext Context;
			FParsedHeader Parsed;
		};

		void ReportError(std::ostream& Errors, const FHeaderContext& Context, const FParseError& ParseError)
		{
			Errors << Context.HeaderPath << ":" << ParseError.Line << ": error: " << ParseError.what() << "\n";
		}

		// A dependency's header that cannot be read is reported by its own module's run.
		void AddKnownTypes(const std::vector<std::string>& KnownHeaders, FStructRegistry& Structs)
		{
			for (const std::string& HeaderName : KnownHeaders)
			{
				std::string Source;
				if (!ReadFile(HeaderName, Source) || !HasReflectionMarkers(Source))
				{
					continue;
				}
				try
				{
					Structs.Add(ParseHeader(Source));
				}
				catch (const FParseError&)
				{
				}
			}
		}

		std::string UpperCase(std::string Text)
		{
			std::transform(Text.begin(), Text.end(), Text.begin(),
				[](unsigned char C) { return static_cast<char>(std::toupper(C)); });
			return Text;
		}
	}

	bool RunModuleJob(const FModuleJob& Job, std::ostream& Errors)
	{
		bool bSuccess = true;
		std::error_code Error;
		fs::create_directories(Job.OutputDir, Error);
		if (Error)
		{
			Errors << Job.OutputDir << ": error: cannot create the output folder: " << Error.message() << "\n";
			return false;
		}
		FStructRegistry Structs;
		AddKnownTypes(Job.KnownHeaders, Structs);
		std::vector<FParsedSource> Parsed;
		for (const std::string& HeaderName : Job.Headers)
		{
			const fs::path HeaderPath = fs::absolute(HeaderName).lexically_normal();
			std::string Source;
			if (!ReadFile(HeaderPath, Source))
			{
				Errors << HeaderPath.string() << ": error: cannot read the header\n";
				bSuccess = false;
				continue;
			}
			if (!HasReflectionMarkers(Source))
			{
				continue;
			}
			FHeaderContext Context;
			Context.HeaderPath = HeaderPath.string();
			Context.RelativePath =
				HeaderPath.lexically_relative(fs::absolute(Job.SourceRoot).lexically_normal()).generic_string();
			Context.BaseName = HeaderPath.stem().string();
			Context.PackageName = "/Script/" + Job.ModuleName;
			Context.ModuleApi = UpperCase(Job.ModuleName) + "_API";
			try
			{
				Parsed.push_back({Context, ParseHeader(Source)});
				Structs.Add(Parsed.back().Parsed);
			}
			catch (const FParseError& ParseError)
			{
				ReportError(Errors, Context, ParseError);
				bSuccess = false;
			}
		}
		// Every header of the module is read before any is checked: a property may name a struct of a later header.
		std::map<std::string, std::string> BaseNames;
		std::vector<std::string> Sources;
		for (const auto& [Context, Header] : Parsed)
		{
			try
			{
				ValidateHeader(Header);
				ValidateBlueprintProperties(Header, Structs);
				if (Header.IsEmpty())
				{
					continue;
				}
				const auto [Existing, bInserted] = BaseNames.emplace(Context.BaseName, Context.HeaderPath);
				if (!bInserted)
				{
					throw FParseError(1,
						"another header of module " + Job.ModuleName + " has the same name: " + Existing->second);
				}
				const fs::path Output(Job.OutputDir);
				const std::string SourceName = Context.BaseName + ".gen.cpp";
				if (!WriteIfChanged(Output / (Context.BaseName + ".generated.h"), WriteGeneratedHeader(Header, Context))
					|| !WriteIfChanged(Output / SourceName, WriteGeneratedSource(Header, Context)))
				{
					Errors << Context.HeaderPath << ": error: cannot write the generated files to " << Job.OutputDir
						   << "\n";
					bSuccess = false;
					continue;
				}
				Sources.push_back(SourceName);
			}
			catch (const FParseError& ParseError)
			{
				ReportError(Errors, Context, ParseError);
				bSuccess = false;
			}
		}
		if (!bSuccess)
		{
			return false;
		}
		std::string Init =
			"// Generated by HeaderTool: the reflection code of module " + Job.ModuleName + ". Do not edit.\n\n";
		for (const std::string& SourceName : Sources)
		{
			Init += "#include \"" + SourceName + "\"\n";
		}
		// Always rewritten: its time stamp tells the build that the headers were processed.
		const fs::path InitPath = fs::path(Job.OutputDir) / (Job.ModuleName + ".init.gen.cpp");
		std::ofstream Stream(InitPath, std::ios::binary | std::ios::trunc);
		Stream << Init;
		if (!Stream.flush())
		{
			Errors << InitPath.string() << ": error: cannot write the file\n";
			return false;
		}
		return true;
	}
}
