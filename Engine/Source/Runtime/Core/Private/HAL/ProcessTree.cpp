/*
 * Finds all descendants of a process from one pass over /proc. The pass maps each parent to its
 * children, and FindDescendants then walks that map from the given pid. The result is a snapshot:
 * processes started later are missing, and listed ones may have ended since.
 */
#include "ProcessTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace UE::Process::Private
{
	namespace
	{
		// The parent of a process from /proc/<pid>/stat: "pid (name) state ppid ...", where the name may hold ")".
		pid_t ReadParent(const std::filesystem::path& StatPath)
		{
			std::ifstream File(StatPath);
			std::string Line;
			std::getline(File, Line);
			// The last ")" is the end of the name, even if the name contains some itself.
			const size_t NameEnd = Line.rfind(')');
			if (NameEnd == std::string::npos || NameEnd + 4 >= Line.size())
			{
				return 0;
			}
			// Skips ")", a space, the one-letter state and another space. In "12 (a) S 34" the
			// bracket is at 5, so the parent's number starts at 9.
			return static_cast<pid_t>(std::strtol(Line.c_str() + NameEnd + 4, nullptr, 10));
		}

		std::multimap<pid_t, pid_t> ReadChildrenByParent()
		{
			std::multimap<pid_t, pid_t> Children;
			std::error_code Error;
			for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator("/proc", Error))
			{
				const std::string Name = Entry.path().filename().string();
				char* End = nullptr;
				const long Pid = std::strtol(Name.c_str(), &End, 10);
				// Skips entries that are not processes, such as "self" or "meminfo".
				if (*End != '\0' || Pid <= 0)
				{
					continue;
				}
				// Zero stands for no parent or for a process that ended before its file was read.
				if (const pid_t Parent = ReadParent(Entry.path() / "stat"); Parent > 0)
				{
					Children.emplace(Parent, static_cast<pid_t>(Pid));
				}
			}
			return Children;
		}
	}

	std::vector<pid_t> FindDescendants(pid_t Pid)
	{
		const std::multimap<pid_t, pid_t> ChildrenByParent = ReadChildrenByParent();
		std::vector<pid_t> Descendants;
		std::vector<pid_t> Pending = {Pid};
		while (!Pending.empty())
		{
			// Each child found is both reported and queued. If 10 started 11 and 12, and 11
			// started 13, the result holds 11, 12 and 13 but not 10 itself.
			const pid_t Parent = Pending.back();
			Pending.pop_back();
			const auto [First, Last] = ChildrenByParent.equal_range(Parent);
			for (auto It = First; It != Last; ++It)
			{
				Descendants.push_back(It->second);
				Pending.push_back(It->second);
			}
		}
		return Descendants;
	}
}
