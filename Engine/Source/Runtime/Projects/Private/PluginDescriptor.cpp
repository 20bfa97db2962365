/*
 * Fills a plug-in descriptor from a JSON file or from text already in memory. Load fetches the
 * text and passes it to Read, which parses it, checks the file version and then reads the fields
 * straight into the members. The first step that fails ends the work and leaves its reason for the
 * caller.
 */
#include "PluginDescriptor.h"
#include "DescriptorJson.h"

using namespace UE::Projects::Private;

bool FPluginDescriptor::Load(const FString& FileName, FText& OutFailReason)
{
	FString Text;
	return LoadDescriptorText(FileName, Text, OutFailReason) && Read(Text, OutFailReason);
}

bool FPluginDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	nlohmann::json Object;
	if (!ParseDescriptorObject(Text, Object, OutFailReason) || !ReadFileVersion(Object, FileVersion, OutFailReason))
	{
		return false;
	}

	bool bHasEnabledByDefault = false;
	bool bEnabledByDefault = false;
	// ReadBool leaves its value alone when the field is missing, which would look the same as an
	// explicit false. Presence is therefore tested first: missing gives Unspecified, false gives
	// Disabled.
	if (Object.contains("EnabledByDefault"))
	{
		bHasEnabledByDefault = true;
		if (!ReadBool(Object, "EnabledByDefault", bEnabledByDefault, OutFailReason))
		{
			return false;
		}
	}
	EnabledByDefault = !bHasEnabledByDefault
		? EPluginEnabledByDefault::Unspecified
		: (bEnabledByDefault ? EPluginEnabledByDefault::Enabled : EPluginEnabledByDefault::Disabled);

	// The chain stops at the first bad field, so after a failure the descriptor is only partly
	// filled.
	return ReadInt(Object, "Version", Version, OutFailReason)
		&& ReadString(Object, "VersionName", VersionName, OutFailReason)
		&& ReadString(Object, "FriendlyName", FriendlyName, OutFailReason)
		&& ReadString(Object, "Description", Description, OutFailReason)
		&& ReadString(Object, "Category", Category, OutFailReason)
		&& ReadString(Object, "CreatedBy", CreatedBy, OutFailReason)
		&& ReadString(Object, "CreatedByURL", CreatedByURL, OutFailReason)
		&& ReadString(Object, "DocsURL", DocsURL, OutFailReason)
		&& ReadString(Object, "EngineVersion", EngineVersion, OutFailReason)
		&& ReadBool(Object, "CanContainContent", bCanContainContent, OutFailReason)
		&& ReadBool(Object, "IsBetaVersion", bIsBetaVersion, OutFailReason)
		&& ReadBool(Object, "Installed", bInstalled, OutFailReason) && ReadModules(Object, Modules, OutFailReason)
		&& ReadPluginReferences(Object, Plugins, OutFailReason);
}
