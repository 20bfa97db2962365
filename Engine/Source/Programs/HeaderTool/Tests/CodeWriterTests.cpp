/*
 * Checks the generated code as text, then the module job that writes it to disk. The first two
 * tests parse the sample header and search the writer's output for fragments, so they pin down
 * chosen pieces and not the whole layout. The last test runs the job three times over one
 * temporary folder, and each run depends on the files the run before it left there.
 */
#include "CodeWriter.h"
#include "HeaderParser.h"
#include "HeaderTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <sstream>

using namespace HeaderTool;

namespace
{
	namespace fs = std::filesystem;

	// A file that cannot be opened yields an empty string, so a missing output shows up as a
	// failed search rather than as an exception.
	std::string ReadFile(const fs::path& Path)
	{
		std::ifstream Stream(Path);
		std::ostringstream Buffer;
		Buffer << Stream.rdbuf();
		return Buffer.str();
	}

	// The relative path, not the header path, gives the file id: "Tests/Headers/Sample.h" becomes
	// FID_Tests_Headers_Sample_h.
	FHeaderContext SampleContext()
	{
		FHeaderContext Context;
		Context.HeaderPath = std::string(HEADERTOOL_TEST_HEADERS) + "/Sample.h";
		Context.RelativePath = "Tests/Headers/Sample.h";
		Context.BaseName = "Sample";
		Context.PackageName = "/Script/Sample";
		Context.ModuleApi = "SAMPLE_API";
		return Context;
	}

	void ExpectContains(const std::string& Text, const std::string& Fragment)
	{
		EXPECT_NE(Text.find(Fragment), std::string::npos) << "missing: " << Fragment;
	}

	// Owns a folder named after the process id, so parallel test processes do not collide. Two
	// live instances in one process would share the path, and the second would wipe the first
	// one's files.
	class FTempFolder
	{
	public:
		FTempFolder() : Path(fs::temp_directory_path() / ("HeaderToolTests-" + std::to_string(::getpid())))
		{
			// Clears what an earlier process with the same id may have left after ending without
			// its destructor.
			fs::remove_all(Path);
			fs::create_directories(Path);
		}
		~FTempFolder() { fs::remove_all(Path); }
		fs::path Path;
	};
}

TEST(CodeWriter, BodyMacrosAreNamedAfterFileAndLine)
{
	const FParsedHeader Header = ParseHeader(ReadFile(SampleContext().HeaderPath));
	const std::string Generated = WriteGeneratedHeader(Header, SampleContext());
	ExpectContains(Generated, "#define CURRENT_FILE_ID FID_Tests_Headers_Sample_h");
	// 32 and 64 are the lines of the two GENERATED_BODY() macros in Sample.h; moving either one
	// means changing these fragments.
	ExpectContains(Generated, "#define FID_Tests_Headers_Sample_h_32_GENERATED_BODY");
	ExpectContains(Generated, "#define FID_Tests_Headers_Sample_h_64_GENERATED_BODY");
	ExpectContains(Generated, "enum class ESampleMode : uint8;");
	ExpectContains(Generated, "namespace ELegacySample { enum Type : int; }");
	ExpectContains(Generated, "using Super = FTableRowBase;");
	ExpectContains(Generated, "static const TCHAR* StaticConfigName() { return TEXT(\"Engine\"); }");
	// A native event without a declared implementation gets one declared for it.
	ExpectContains(Generated, "virtual void Apply_Implementation(FSampleRow& Row, float Scale) const;");
}

TEST(CodeWriter, RegistrationDescribesEveryDeclaration)
{
	const FParsedHeader Header = ParseHeader(ReadFile(SampleContext().HeaderPath));
	const std::string Source = WriteGeneratedSource(Header, SampleContext());
	// The explicit UMETA tooltip travels with the entry, and the value is taken from the
	// enumerator itself, so the gap to 4 needs no number here.
	ExpectContains(Source,
		"{\"ESampleMode::Face\", static_cast<int64>(ESampleMode::Face), {{\"ToolTip\", \"Gap before\"}}}");
	ExpectContains(Source,
		"Builder.Add<decltype(ThisType::Volume)>(\"Volume\", offsetof(ThisType, Volume), CPF_Edit | CPF_BlueprintVisible");
	// Bytes are written as octal escapes: the first character is E5 A4 B4 in UTF-8, giving 345 244
	// 264, and the question mark is 077.
	ExpectContains(Source, "{\"DisplayName\", \"\\345\\244\\264\\077\"}");
	ExpectContains(Source, "Builder.AddBitfieldBool(\"bEnabled\"");
	// A bitfield has no address and cannot be given to offsetof, so it is registered with code
	// that sets it.
	ExpectContains(Source, "static_cast<ThisType*>(Object)->bEnabled = 1;");
	// The registered name drops the _DEPRECATED suffix, while decltype must keep the real member
	// name to compile.
	ExpectContains(Source, "Builder.Add<decltype(ThisType::OldCount_DEPRECATED)>(\"OldCount\"");
	ExpectContains(Source, "CPF_Deprecated");
	ExpectContains(Source, "CPF_EditorOnly");
	ExpectContains(Source, "{\"CPP_Default_B\", \"2\"}");
	// A static function is called through its class; Apply below needs the context object and goes
	// to its _Implementation.
	ExpectContains(Source, "Parms.ReturnValue = USampleObject::Add(Parms.A, Parms.B);");
	ExpectContains(Source, "static_cast<USampleObject*>(Context)->Apply_Implementation(Parms.Row, Parms.Scale);");
	ExpectContains(Source, "CPF_Parm | CPF_OutParm | CPF_ReferenceParm");
	ExpectContains(Source, "&USampleInterface::StaticClass");
	ExpectContains(Source, "FUNC_BlueprintEvent | FUNC_Event | FUNC_Native | FUNC_Const");
	// The implementable event copies its out-parameter back from the parameter block.
	ExpectContains(Source, "OutNames = Parms.OutNames;");
}

TEST(CodeWriter, ModuleJobWritesOnlyWhatChangedAndReportsBadHeaders)
{
	FTempFolder Temp;
	const fs::path Good = Temp.Path / "Good.h";
	const fs::path Plain = Temp.Path / "Plain.h";
	// The temporary stream closes at the end of the statement, so the content is on disk before
	// the job reads it.
	std::ofstream(Good)
		<< "#pragma once\nUSTRUCT()\nstruct FGood\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint32 X = 0;\n};\n";
	std::ofstream(Plain) << "#pragma once\nstruct FPlain {};\n";

	FModuleJob Job;
	Job.ModuleName = "Mod";
	Job.SourceRoot = Temp.Path.string();
	Job.OutputDir = (Temp.Path / "Out").string();
	Job.Headers = {Good.string(), Plain.string()};
	std::ostringstream Errors;
	ASSERT_TRUE(RunModuleJob(Job, Errors)) << Errors.str();
	EXPECT_TRUE(fs::exists(Temp.Path / "Out/Good.generated.h"));
	EXPECT_FALSE(fs::exists(Temp.Path / "Out/Plain.generated.h"));
	// The first position of Good's include equals the position of the last include, so no other
	// include follows it.
	EXPECT_EQ(ReadFile(Temp.Path / "Out/Mod.init.gen.cpp").find("#include \"Good.gen.cpp\""),
		ReadFile(Temp.Path / "Out/Mod.init.gen.cpp").rfind("#include"));

	const auto FirstWrite = fs::last_write_time(Temp.Path / "Out/Good.generated.h");
	// Backdating by an hour makes a rewrite visible even on a file system with coarse timestamps:
	// rewriting identical content would still replace this time.
	fs::last_write_time(Temp.Path / "Out/Good.generated.h", FirstWrite - std::chrono::hours(1));
	ASSERT_TRUE(RunModuleJob(Job, Errors));
	EXPECT_EQ(fs::last_write_time(Temp.Path / "Out/Good.generated.h"), FirstWrite - std::chrono::hours(1));

	std::ofstream(Plain) << "#pragma once\n\nUSTRUCT()\nstruct FPlain\n{\n};\n";
	std::ostringstream BadErrors;
	EXPECT_FALSE(RunModuleJob(Job, BadErrors));
	EXPECT_NE(BadErrors.str().find("Plain.h:3: error: FPlain has no GENERATED_BODY()"), std::string::npos)
		<< BadErrors.str();
}
