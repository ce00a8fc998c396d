// The test side of the engine's test channel: asks the running client for
// its object tree ("tree") over the Unix socket DIGPIT_TEST_INSPECT named,
// and reads the lines back (engine/ObjectTree.h gives their form). Objects
// are found by the picture they show (the key of a skin name) or by name.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ResourceKey.h"

namespace runtest {

struct TreeObject {
    uint32_t id = 0;
    uint32_t parent = 0;
    int type = 0;
    uint32_t layer = 0;
    double z = 0;
    int x = 0, y = 0, w = 0, h = 0;
    bool shown = false;
    bool visible = false;
    double alpha = 0;
    bool input = false;
    bool disabled = false;
    int frame = -1;
    uint32_t picture = 0;
    std::string name;

    // On the screen: shown, not hidden, not transparent.
    bool OnScreen() const { return shown && visible && alpha > 0.01; }
};

struct ObjectTree {
    int viewWidth = 0;
    int viewHeight = 0;
    std::vector<TreeObject> objects;

    // The first object on the screen showing any of the pictures.
    const TreeObject* Showing(const std::vector<uint32_t>& pictures) const {
        for (const TreeObject& object : objects) {
            for (uint32_t key : pictures) {
                if (object.OnScreen() && object.picture == key) {
                    return &object;
                }
            }
        }
        return nullptr;
    }
    // The first object of that name (UTF-8), shown or not.
    const TreeObject* Named(const std::string& name) const {
        for (const TreeObject& object : objects) {
            if (object.name == name) {
                return &object;
            }
        }
        return nullptr;
    }
};

// The picture key of a skin name as the paint module caches the picture:
// the name (GBK, as the program's literals are) with the picture class.
inline uint32_t PictureKey(const char* name) {
    return Lumarex::HashNameRS((std::string(name) + ".imge").c_str());
}

inline std::vector<uint32_t> PictureKeys(std::initializer_list<const char*> names) {
    std::vector<uint32_t> keys;
    for (const char* name : names) {
        keys.push_back(PictureKey(name));
    }
    return keys;
}

inline bool ParseObjectTree(const std::string& text, ObjectTree& tree) {
    tree = ObjectTree{};
    std::istringstream in(text);
    std::string line;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        if (line.rfind("view ", 0) == 0) {
            std::sscanf(line.c_str(), "view %d %d", &tree.viewWidth, &tree.viewHeight);
            continue;
        }
        TreeObject o;
        int shown = 0, visible = 0, input = 0, disabled = 0, used = 0;
        const int read = std::sscanf(
            line.c_str(),
            "object %u parent %u type %d layer %u z %lf x %d y %d w %d h %d shown %d visible %d "
            "alpha %lf input %d disabled %d frame %d picture %x name %n",
            &o.id, &o.parent, &o.type, &o.layer, &o.z, &o.x, &o.y, &o.w, &o.h, &shown, &visible,
            &o.alpha, &input, &disabled, &o.frame, &o.picture, &used);
        if (read != 16 || used == 0) {
            return false;
        }
        o.shown = shown != 0;
        o.visible = visible != 0;
        o.input = input != 0;
        o.disabled = disabled != 0;
        o.name = line.substr(size_t(used));
        tree.objects.push_back(o);
    }
    return ended;
}

// One request to the client's test channel: its answer up to and with
// "end", or what came before the time-out.
inline std::string AskTestChannel(const std::string& path, const std::string& request,
                                  int timeoutMs = 5000) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const std::string line = request + "\n";
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        write(fd, line.data(), line.size()) != ssize_t(line.size())) {
        if (fd >= 0) {
            close(fd);
        }
        return {};
    }
    std::string text;
    char buffer[65536];
    while (text.size() < 4 || text.compare(text.size() - 4, 4, "end\n") != 0) {
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, timeoutMs) <= 0) {
            break;
        }
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, size_t(n));
    }
    close(fd);
    return text;
}

// One "tree" request; false when the client does not answer in time.
inline bool QueryObjectTree(const std::string& path, ObjectTree& tree, int timeoutMs = 5000) {
    return ParseObjectTree(AskTestChannel(path, "tree", timeoutMs), tree);
}

}  // namespace runtest
