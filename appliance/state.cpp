// State serialisation (nlohmann-json) and the atomic file replacement.
#include "state.h"

#include "catalog.h"
#include "message.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

using nlohmann::json;

std::string StateSerialize(const Appliance* a)
{
    // Each store item becomes {"type", "value"} under its catalog key text. The form of the value
    // depends on the type, so that StateApply can read it back.
    json params = json::object();
    for (const auto& [key, v] : a->store) {
        json item = {{"type", v.type}};
        // Octet strings are Latin-1 bytes, converted to UTF-8 because JSON text is UTF-8. Other
        // numbers are written signed, so 0xFFFFFFFF is saved as -1, and StateApply's int64 read
        // and uint32 cast restore it.
        if (v.type == VALUE_OCTET_STRING)
            item["value"] = Latin1ToUtf8(v.bytes);
        else if (v.type == VALUE_IPADDRESS)
            item["value"] = FormatIpv4(v.number);
        else
            item["value"] = int32_t(v.number);
        params[CatalogKeyText(key)] = std::move(item);
    }
    json doc = {{"mac", FormatMac(a->mac, MacCase::Lower)}, {"params", std::move(params)}};
    // Indents by one space and ends with a newline.
    return doc.dump(1) + "\n";
}

int32_t StateApply(Appliance* a, std::string_view text)
{
    try {
        // parse, at() and get() throw on malformed text, missing members or wrong JSON types. The
        // catch below turns any of these into RC_BAD_ARGUMENT.
        const json doc = json::parse(text);
        // The whole text is parsed into `loaded` before the store is touched, so a text that fails
        // partway leaves the store unchanged.
        std::map<uint32_t, StoreValue> loaded;
        for (auto& [name, item] : doc.at("params").items()) {
            uint32_t key;
            if (!CatalogParseKey(name, &key))
                return RC_BAD_ARGUMENT;
            StoreValue v{item.at("type").get<uint8_t>(), 0, {}};
            const json& value = item.at("value");
            if (v.type == VALUE_OCTET_STRING)
                v.bytes = Utf8ToLatin1(value.get<std::string>());
            else if (v.type == VALUE_IPADDRESS) {
                if (!ParseIpv4(value.get<std::string>(), &v.number))
                    return RC_BAD_ARGUMENT;
            } else
                v.number = uint32_t(value.get<int64_t>());
            loaded[key] = std::move(v);
        }
        // Only keys the appliance already holds, with the same type, are replaced. Other saved
        // items are dropped without an error.
        for (auto& [key, v] : loaded) {
            auto it = a->store.find(key);
            if (it != a->store.end() && it->second.type == v.type)
                it->second = std::move(v);
        }
        return RC_OK;
    } catch (const std::exception&) {
        return RC_BAD_ARGUMENT;
    }
}

std::string StatePath(const std::string& dir, const Appliance* a)
{
    // Colons become hyphens, so 02:43:56:00:00:01 is saved as dir/02-43-56-00-00-01.json.
    std::string name = FormatMac(a->mac, MacCase::Lower);
    for (char& c : name)
        if (c == ':')
            c = '-';
    return dir + "/" + name + ".json";
}

int32_t AtomicWriteFile(const std::string& path, std::string_view data, uint32_t mode)
{
    const std::string tmp = path + ".tmp";
    // O_TRUNC discards any temporary file left by an earlier attempt that was interrupted.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return errno;
    size_t done = 0;
    // write may take fewer bytes than asked or be interrupted by a signal. The loop continues from
    // `done` until everything is written and retries on EINTR.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // errno is saved before close and unlink, which may overwrite it.
            const int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return e;
        }
        done += size_t(n);
    }
    // open applies its mode only when it creates the file, and the umask reduces it, so fchmod
    // sets the mode exactly. fsync puts the contents on disk before rename makes them visible
    // under `path`.
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return e;
    }
    if (::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return e;
    }
    // Finds the directory to sync: "a.json" gives ".", "/a.json" gives "/", and "d/a.json" gives
    // "d".
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
        : slash == 0                                   ? "/"
                                                       : path.substr(0, slash);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Syncing the directory makes the rename durable. If the directory cannot be opened, the write
    // still returns 0.
    if (dfd >= 0) {
        const int rc = ::fsync(dfd);
        const int e = errno;
        ::close(dfd);
        if (rc != 0)
            return e;
    }
    return 0;
}

int32_t ReadWholeFile(const std::string& path, std::string* data)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The output is cleared first. After a read error it may hold part of the file.
    data->clear();
    char chunk[65536];
    for (;;) {
        // Reads in 64 KiB chunks until read returns 0 at end of file, retrying on EINTR.
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return e;
        }
        if (n == 0)
            break;
        data->append(chunk, size_t(n));
    }
    ::close(fd);
    return 0;
}
