// The fake content server as a process (see FakeServerControl.h). Its first line is {"ok": true, "port": N}; then it
// answers each command line with one reply line, and ends when its standard input ends.
#include "FakeServerControl.h"

#include <iostream>

int main()
{
	FakeContent::FFakeServerControl Control;
	FakeContent::RegisterServerCommands(Control);
	FakeContent::RegisterAccountCommands(Control);
	FakeContent::RegisterSaveFileCommands(Control);
	FakeContent::RegisterFileFolderCommands(Control);
	if (!Control.Start())
	{
		std::cout << R"({"ok": false, "error": "cannot listen on 127.0.0.1"})" << std::endl;
		return 1;
	}
	std::cout << FakeContent::FControlJson{{"ok", true}, {"port", Control.GetPort()}}.dump() << std::endl;
	std::string Line;
	while (std::getline(std::cin, Line))
	{
		std::cout << Control.Handle(Line) << std::endl;
	}
	return 0;
}
