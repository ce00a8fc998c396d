// The advert host on the host allow-list the client reads beside the lobby
// (GetAdvertDomainFile), as a lobby keeps it. With no lobby recorded on the
// machine (no ExePath in kqrw.ini) the stand-in records itself in the lobby
// folder (plat::LobbyFolder), so the client finds the list there.
#pragma once

#include <string>

// Adds `host` (a host name or address, no port) to the list unless it is
// there already; `gameIni` names the client's game ini, whose allow-list key
// the client uses (empty: the built-in key). False with the reason in
// `error` when the list cannot be written.
bool ListAdvertHost(const std::string& host, const std::string& gameIni, std::string& error);
