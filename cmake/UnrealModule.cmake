# Modules are found by their <Name>.Build.cs; the dependency lists of that file are the only place where a module's
# dependencies are written, so the build reads them from there.
#
# A module folder holds Public/ (its interface), Private/ (its implementation; Private/Tests/ holds automation tests)
# and, for engine modules, Tests/ (GoogleTest sources built into <Name>Tests).
#
# Kinds of module, and which include roots each one sees:
# - ENGINE (Engine/Source/Runtime, Engine/Source/Editor): the stand-in engine; only engine API in Public/. An engine
#   module also sees every testing module's Public/ privately, because it implements or feeds the hooks declared there.
# - TESTING (Engine/Source/Testing/<Module>Testing): stand-in-only facilities for tests (test clock, fault injection,
#   scripted dialogs, recorders, drivers), under the include paths tests know them by.
# - PLUGIN (Plugins/): built as against the real engine: it may depend on engine and plug-in modules only, so no
#   testing include root is ever on its path. Non-API symbols are exported with protected visibility, so that test
#   modules reach them while tools/check-engine-api.sh can tell them from the *_API symbols.
# - PLUGINTEST (Tests/PluginTests/<Module>Tests): the automation tests of one plug-in module that need stand-in-only
#   facilities; they see that module's Private/ and Tests/Support, and load beside it in the editor host.

set(UE_ALL_MODULES "" CACHE INTERNAL "")

# Reads the names listed by `<ListName>.Add("X")` and `<ListName>.AddRange(new string[] { "X", "Y" })`.
function(ue_read_build_cs_list BuildCsText ListName OutVar)
	set(Names "")
	string(REGEX MATCHALL "${ListName}\\.AddRange\\([^;]*\\)[ \t\r\n]*;" Ranges "${BuildCsText}")
	string(REGEX MATCHALL "${ListName}\\.Add\\([^;]*\\)[ \t\r\n]*;" Singles "${BuildCsText}")
	foreach(Statement IN LISTS Ranges Singles)
		string(REGEX MATCHALL "\"[A-Za-z0-9_.]+\"" Quoted "${Statement}")
		foreach(Q IN LISTS Quoted)
			string(REPLACE "\"" "" Name "${Q}")
			list(APPEND Names "${Name}")
		endforeach()
	endforeach()
	set(${OutVar} "${Names}" PARENT_SCOPE)
endfunction()

# Reads the folders listed by `<ListName>.Add(Path.Combine(ModuleDirectory, "X"))`, made absolute against ModuleDir.
function(ue_read_include_paths BuildCsText ListName ModuleDir OutVar)
	set(Paths "")
	string(REGEX MATCHALL "${ListName}\\.Add\\(Path\\.Combine\\(ModuleDirectory, \"[^\"]+\"\\)\\)" Statements "${BuildCsText}")
	foreach(Statement IN LISTS Statements)
		string(REGEX REPLACE ".*\"([^\"]+)\".*" "\\1" Relative "${Statement}")
		get_filename_component(Absolute "${ModuleDir}/${Relative}" ABSOLUTE)
		list(APPEND Paths "${Absolute}")
	endforeach()
	set(${OutVar} "${Paths}" PARENT_SCOPE)
endfunction()

function(ue_read_third_party BuildCsText OutVar)
	set(Names "")
	string(REGEX MATCHALL "AddEngineThirdPartyPrivateStaticDependencies\\([^;]*\\)[ \t\r\n]*;" Calls "${BuildCsText}")
	foreach(Call IN LISTS Calls)
		string(REGEX MATCHALL "\"[A-Za-z0-9_]+\"" Quoted "${Call}")
		foreach(Q IN LISTS Quoted)
			string(REPLACE "\"" "" Name "${Q}")
			list(APPEND Names "${Name}")
		endforeach()
	endforeach()
	set(${OutVar} "${Names}" PARENT_SCOPE)
endfunction()

# The headers of Headers that declare a UCLASS, USTRUCT, UENUM or UINTERFACE.
function(ue_reflected_headers OutVar)
	set(Reflected "")
	foreach(Header IN LISTS ARGN)
		file(STRINGS "${Header}" Markers REGEX "^[ \t]*(UCLASS|USTRUCT|UENUM|UINTERFACE)[ \t]*\\(" LIMIT_COUNT 1)
		if(Markers)
			list(APPEND Reflected "${Header}")
		endif()
	endforeach()
	set(${OutVar} "${Reflected}" PARENT_SCOPE)
endfunction()

# Reflection: when any of Headers declares a reflected type, the header tool runs at build time (again whenever a
# header, a header of KnownHeaders or the tool changes) and writes X.generated.h and X.gen.cpp per header into
# Intermediate/<Name>/Inc, which goes on Target's include path; <Name>.init.gen.cpp compiles them into Target.
# KnownHeaders are the reflected headers of the modules Name depends on: the tool reads their types to check what
# Headers make of them. Adding the first reflected type to a header needs a re-run of the configure step.
function(ue_add_reflection Target Name KnownHeaders)
	set(Headers ${ARGN})
	ue_reflected_headers(Reflected ${Headers})
	if(NOT Reflected)
		return()
	endif()
	set(GeneratedDir "${CMAKE_BINARY_DIR}/Intermediate/${Name}/Inc")
	set(ResponseFile "${CMAKE_BINARY_DIR}/Intermediate/${Name}/Headers.rsp")
	set(KnownFile "${CMAKE_BINARY_DIR}/Intermediate/${Name}/Known.rsp")
	list(JOIN Headers "\n" HeaderLines)
	file(GENERATE OUTPUT "${ResponseFile}" CONTENT "${HeaderLines}\n")
	list(JOIN KnownHeaders "\n" KnownLines)
	file(GENERATE OUTPUT "${KnownFile}" CONTENT "${KnownLines}\n")
	add_custom_command(OUTPUT "${GeneratedDir}/${Name}.init.gen.cpp"
		COMMAND HeaderTool --module ${Name} --root "${CMAKE_SOURCE_DIR}" --output "${GeneratedDir}" --known "${KnownFile}"
			"@${ResponseFile}"
		DEPENDS HeaderTool ${Headers} ${KnownHeaders} "${ResponseFile}" "${KnownFile}"
		COMMENT "Generating reflection code for ${Name}"
		VERBATIM)
	target_sources(${Target} PRIVATE "${GeneratedDir}/${Name}.init.gen.cpp")
	target_include_directories(${Target} PUBLIC "${GeneratedDir}")
endfunction()

# Declares one module. Engine modules export everything; plug-in modules export only their *_API symbols.
function(ue_add_module ModuleDir Kind)
	file(GLOB BuildCs "${ModuleDir}/*.Build.cs")
	get_filename_component(BuildCsName "${BuildCs}" NAME)
	string(REPLACE ".Build.cs" "" Module "${BuildCsName}")
	string(TOUPPER "${Module}" ModuleUpper)

	file(GLOB_RECURSE Sources CONFIGURE_DEPENDS "${ModuleDir}/Private/*.cpp" "${ModuleDir}/Public/*.cpp")
	if(NOT Sources)
		message(WARNING "${BuildCs}: module has no sources yet; skipped")
		return()
	endif()
	set(Target "UnrealEditor-${Module}")
	add_library(${Target} SHARED ${Sources})
	set_target_properties(${Target} PROPERTIES PREFIX "lib" OUTPUT_NAME "${Target}")
	target_include_directories(${Target} PUBLIC "${ModuleDir}/Public" PRIVATE "${ModuleDir}/Private")
	if(Kind STREQUAL "PLUGINTEST")
		# <Module>Tests reaches the private headers of the plug-in module <Module> it tests.
		string(REGEX REPLACE "Tests$" "" TestedModule "${Module}")
		set_property(GLOBAL PROPERTY UE_MODULE_${Module}_TESTED "${TestedModule}")
	endif()
	file(GLOB_RECURSE Headers CONFIGURE_DEPENDS "${ModuleDir}/Public/*.h" "${ModuleDir}/Private/*.h")
	# The header tool runs once every module is known (ue_link_modules): it reads the types of the dependencies too.
	set_property(GLOBAL PROPERTY UE_MODULE_${Module}_HEADERS "${Headers}")
	target_compile_definitions(${Target}
		PRIVATE ${ModuleUpper}_API=__attribute__\(\(visibility\(\"default\"\)\)\) UE_MODULE_NAME=\"${Module}\"
		INTERFACE ${ModuleUpper}_API=)
	if(Kind STREQUAL "PLUGIN" OR Kind STREQUAL "PLUGINTEST")
		set_target_properties(${Target} PROPERTIES CXX_VISIBILITY_PRESET protected VISIBILITY_INLINES_HIDDEN ON)
		target_link_options(${Target} PRIVATE "LINKER:--no-undefined")
	endif()
	if(Kind STREQUAL "PLUGIN")
		# As the engine's build does, a plug-in module's sources compile in unity files: a module inlines its calls
		# from one source into another, and code that would break in such a file breaks here too.
		set_target_properties(${Target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
	endif()

	file(READ "${BuildCs}" BuildCsText)
	ue_read_build_cs_list("${BuildCsText}" PublicDependencyModuleNames PublicDeps)
	ue_read_build_cs_list("${BuildCsText}" PrivateDependencyModuleNames PrivateDeps)
	ue_read_third_party("${BuildCsText}" ThirdParty)
	ue_read_include_paths("${BuildCsText}" PrivateIncludePaths "${ModuleDir}" PrivateIncludePaths)
	target_include_directories(${Target} PRIVATE ${PrivateIncludePaths})
	# Windows system libraries map to the stand-in module that provides their calls.
	ue_read_build_cs_list("${BuildCsText}" PublicSystemLibraries SystemLibraries)
	foreach(Lib IN LISTS SystemLibraries)
		if(NOT DEFINED UE_SYSTEMLIB_${Lib})
			message(FATAL_ERROR "${BuildCs}: unknown system library \"${Lib}\"")
		endif()
		list(APPEND PrivateDeps ${UE_SYSTEMLIB_${Lib}})
	endforeach()
	set_property(GLOBAL PROPERTY UE_MODULE_${Module}_PUBLIC "${PublicDeps}")
	set_property(GLOBAL PROPERTY UE_MODULE_${Module}_PRIVATE "${PrivateDeps}")
	set_property(GLOBAL PROPERTY UE_MODULE_${Module}_DIR "${ModuleDir}")
	set_property(GLOBAL PROPERTY UE_MODULE_${Module}_KIND "${Kind}")
	foreach(Lib IN LISTS ThirdParty)
		if(NOT DEFINED UE_THIRDPARTY_${Lib})
			message(FATAL_ERROR "${BuildCs}: unknown third-party library \"${Lib}\"")
		endif()
		target_link_libraries(${Target} PRIVATE ${UE_THIRDPARTY_${Lib}})
	endforeach()
	set_property(GLOBAL APPEND PROPERTY UE_MODULES "${Module}")
endfunction()

# Every folder below Root that holds a *.Build.cs is a module.
function(ue_discover_modules Root Kind)
	file(GLOB_RECURSE BuildFiles CONFIGURE_DEPENDS "${Root}/*.Build.cs")
	list(SORT BuildFiles)
	foreach(BuildCs IN LISTS BuildFiles)
		get_filename_component(ModuleDir "${BuildCs}" DIRECTORY)
		ue_add_module("${ModuleDir}" ${Kind})
	endforeach()
endfunction()

# Every module Module depends on, directly or through others; a test module depends on the module it tests.
function(ue_dependency_closure Module OutVar)
	set(Closure "")
	set(Pending ${Module})
	while(Pending)
		list(POP_FRONT Pending Current)
		get_property(PublicDeps GLOBAL PROPERTY UE_MODULE_${Current}_PUBLIC)
		get_property(PrivateDeps GLOBAL PROPERTY UE_MODULE_${Current}_PRIVATE)
		get_property(TestedModule GLOBAL PROPERTY UE_MODULE_${Current}_TESTED)
		foreach(Dep IN LISTS PublicDeps PrivateDeps TestedModule)
			if(NOT Dep STREQUAL Module AND NOT Dep IN_LIST Closure)
				list(APPEND Closure ${Dep})
				list(APPEND Pending ${Dep})
			endif()
		endforeach()
	endwhile()
	set(${OutVar} "${Closure}" PARENT_SCOPE)
endfunction()

# The reflected headers of the modules Module depends on.
function(ue_known_headers Module OutVar)
	ue_dependency_closure(${Module} Closure)
	set(Known "")
	foreach(Dep IN LISTS Closure)
		get_property(DepHeaders GLOBAL PROPERTY UE_MODULE_${Dep}_HEADERS)
		ue_reflected_headers(Reflected ${DepHeaders})
		list(APPEND Known ${Reflected})
	endforeach()
	set(${OutVar} "${Known}" PARENT_SCOPE)
endfunction()

# Links each module to the modules its Build.cs names, once every module has a target, runs the header tool on the
# modules that declare reflected types, and builds the GoogleTest programs of the engine modules that have a Tests/
# folder.
function(ue_link_modules)
	get_property(Modules GLOBAL PROPERTY UE_MODULES)
	set(TestingIncludeDirs "")
	set(TestingTargets "")
	foreach(Module IN LISTS Modules)
		get_property(Kind GLOBAL PROPERTY UE_MODULE_${Module}_KIND)
		get_property(ModuleDir GLOBAL PROPERTY UE_MODULE_${Module}_DIR)
		if(Kind STREQUAL "TESTING")
			list(APPEND TestingIncludeDirs "${ModuleDir}/Public")
			list(APPEND TestingTargets UnrealEditor-${Module})
		endif()
	endforeach()

	foreach(Module IN LISTS Modules)
		get_property(Kind GLOBAL PROPERTY UE_MODULE_${Module}_KIND)
		get_property(PublicDeps GLOBAL PROPERTY UE_MODULE_${Module}_PUBLIC)
		get_property(PrivateDeps GLOBAL PROPERTY UE_MODULE_${Module}_PRIVATE)
		get_property(ModuleDir GLOBAL PROPERTY UE_MODULE_${Module}_DIR)
		get_property(Headers GLOBAL PROPERTY UE_MODULE_${Module}_HEADERS)
		ue_known_headers(${Module} KnownHeaders)
		ue_add_reflection(UnrealEditor-${Module} ${Module} "${KnownHeaders}" ${Headers})
		foreach(Dep IN LISTS PublicDeps)
			ue_check_dependency(${Module} ${Kind} ${Dep})
			target_link_libraries(UnrealEditor-${Module} PUBLIC UnrealEditor-${Dep})
		endforeach()
		foreach(Dep IN LISTS PrivateDeps)
			ue_check_dependency(${Module} ${Kind} ${Dep})
			target_link_libraries(UnrealEditor-${Module} PRIVATE UnrealEditor-${Dep})
		endforeach()
		if(Kind STREQUAL "ENGINE")
			target_include_directories(UnrealEditor-${Module} PRIVATE ${TestingIncludeDirs})
		elseif(Kind STREQUAL "PLUGINTEST")
			get_property(TestedModule GLOBAL PROPERTY UE_MODULE_${Module}_TESTED)
			get_property(TestedDir GLOBAL PROPERTY UE_MODULE_${TestedModule}_DIR)
			get_property(TestedKind GLOBAL PROPERTY UE_MODULE_${TestedModule}_KIND)
			if(NOT TestedKind STREQUAL "PLUGIN")
				message(FATAL_ERROR "Test module ${Module} is named after no plug-in module")
			endif()
			target_include_directories(UnrealEditor-${Module} PRIVATE "${TestedDir}/Private")
			# Tests/Support: scoped environment variables, programs on PATH, fixture programs, the fake content server.
			target_link_libraries(UnrealEditor-${Module} PRIVATE UnrealEditor-${TestedModule} UeTestSupport)
		endif()

		file(GLOB_RECURSE TestSources CONFIGURE_DEPENDS "${ModuleDir}/Tests/*.cpp")
		if(TestSources)
			add_executable(${Module}Tests ${TestSources})
			target_include_directories(${Module}Tests PRIVATE "${ModuleDir}/Private" "${ModuleDir}/Tests")
			target_link_libraries(${Module}Tests PRIVATE UnrealEditor-${Module} ${TestingTargets} UeTestSupport GTest::gtest_main GTest::gmock)
			file(GLOB_RECURSE TestHeaders CONFIGURE_DEPENDS "${ModuleDir}/Tests/*.h")
			ue_reflected_headers(ModuleReflected ${Headers})
			ue_add_reflection(${Module}Tests ${Module}Tests "${KnownHeaders};${ModuleReflected}" ${TestHeaders})
			add_test(NAME ${Module}Tests COMMAND ${Module}Tests)
		endif()
	endforeach()
endfunction()

# A plug-in module builds against the real engine: it names engine and plug-in modules only. Testing modules serve
# tests and the stand-in itself; a test module is loaded by the host, and linked only by another test module that
# shares its helpers (the editor module's tests use the runtime module's test server).
function(ue_check_dependency Module Kind Dep)
	if(NOT TARGET UnrealEditor-${Dep})
		message(FATAL_ERROR "${Module}.Build.cs names unknown module \"${Dep}\"")
	endif()
	get_property(DepKind GLOBAL PROPERTY UE_MODULE_${Dep}_KIND)
	if(DepKind STREQUAL "PLUGINTEST" AND NOT Kind STREQUAL "PLUGINTEST")
		message(FATAL_ERROR "${Module}.Build.cs names the test module \"${Dep}\"; only another test module may use its helpers")
	endif()
	if(Kind STREQUAL "PLUGIN" AND DepKind STREQUAL "TESTING")
		message(FATAL_ERROR "${Module}.Build.cs names the testing module \"${Dep}\"; plug-in modules see engine API only")
	endif()
	if(Kind STREQUAL "ENGINE" AND NOT DepKind STREQUAL "ENGINE")
		message(FATAL_ERROR "${Module}.Build.cs names \"${Dep}\", which is no engine module")
	endif()
endfunction()
