/*
 * Fills a project descriptor from a .uproject file or from its text, stopping at the first step
 * that fails.
 */
#include "ProjectDescriptor.h"
#include "DescriptorJson.h"

using namespace UE::Projects::Private;

bool FProjectDescriptor::Load(const FString& FileName, FText& OutFailReason)
{
	FString Text;
	return LoadDescriptorText(FileName, Text, OutFailReason) && Read(Text, OutFailReason);
}

bool FProjectDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	nlohmann::json Object;
	// The fields are read straight into the members, so a failed Read can leave some of them
	// changed.
	return ParseDescriptorObject(Text, Object, OutFailReason) && ReadFileVersion(Object, FileVersion, OutFailReason)
		&& ReadString(Object, "EngineAssociation", EngineAssociation, OutFailReason)
		&& ReadString(Object, "Category", Category, OutFailReason)
		&& ReadString(Object, "Description", Description, OutFailReason) && ReadModules(Object, Modules, OutFailReason)
		&& ReadPluginReferences(Object, Plugins, OutFailReason);
}
