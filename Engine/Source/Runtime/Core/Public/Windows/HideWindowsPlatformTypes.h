// Closes a block of Windows SDK includes opened by AllowWindowsPlatformTypes.h.
