// Fuzz target of the installation's configuration file: any contents either
// load, and then every setting is looked up, read as its readers read it
// and the password written back as at a first start (the file written
// loads again), or are refused and leave the document empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "common/ResultCodes.h"
#include "config/ConfigDocument.h"
#include "config/ConfigFile.h"
#include "config/ConfigKeys.h"

namespace {

// Every setting the plug-in reads.
const char* const kKeys[] = {
    kConfigKeyRoot,           kConfigKeyDbName,           kConfigKeyDbUserName,
    kConfigKeyDbPassword,     kConfigKeyDbEncryptKey,     kConfigKeyLogLevel,
    kConfigKeyLogPerfOpen,    kConfigKeyLogPerfFile,      kConfigKeyLogTestPath,
    kConfigKeyTuxedoIp,       kConfigKeyTuxedoPassword,   kConfigKeyOpenInstrInterval,
    kConfigKeyCloseInstrInterval, kConfigKeyTradeInstrInterval,
};

const char kCipher[] = "00112233445566778899AABBCCDDEEFF";

// Where the write-back goes: a file of this process's own.
const std::string& WrittenBackPath() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
           "/vexa-config-fuzz-" + std::to_string(::getpid()) + ".xml";
  }();
  return path;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The last component of a dotted key.
const char* ElementName(const char* key) {
  const char* dot = std::strrchr(key, kConfigKeySeparator);
  return dot != nullptr ? dot + 1 : key;
}

void ReadEveryKey(const ConfigDocument& document) {
  for (const char* key : kKeys) {
    const ConfigElement* element = document.FindElement(key);
    std::string text = "untouched";
    const bool found = document.ReadText(key, &text);
    Check(found == (element != nullptr));
    if (element == nullptr) {
      Check(text == "untouched");
      continue;
    }
    Check(element->type() == rapidxml::node_element);
    Check(std::string(element->name(), element->name_size()) == ElementName(key));
    Check(text == ConfigDocument::ElementText(element));
    ParseConfigInteger(element->value());
  }
}

void WriteBackPassword(ConfigDocument* document) {
  const ConfigElement* old_element = document->FindElement(kConfigKeyDbPassword);
  const bool present = old_element != nullptr;
  const ConfigElement* parent = present ? old_element->parent() : nullptr;
  Check(document->ReplaceElement(kConfigKeyDbPassword, kCipher) == present);
  if (!present) return;
  const ConfigElement* last = parent->last_node();
  Check(last != nullptr && last != old_element);
  Check(ConfigDocument::ElementText(last) == kCipher);
  // What is written back is the next start's configuration: it loads, and
  // holds the cipher.
  const std::string& path = WrittenBackPath();
  Check(document->SaveFile(path));
  ConfigDocument reread;
  const int reloaded = reread.LoadFile(path);
  std::remove(path.c_str());
  Check(reloaded == kResultOk);
  const ConfigElement* reread_password = reread.FindElement(kConfigKeyDbPassword);
  Check(reread_password != nullptr);
  bool cipher_found = false;
  for (const ConfigElement* e = reread_password->parent()->first_node(); e != nullptr;
       e = e->next_sibling()) {
    if (ConfigDocument::ElementText(e) == kCipher) cipher_found = true;
  }
  Check(cipher_found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  ConfigDocument document;
  if (document.LoadText(contents) != kResultOk) {
    Check(!document.IsLoaded());
    Check(document.FindElement(kConfigKeyRoot) == nullptr);
    return 0;
  }
  Check(document.IsLoaded());
  ReadEveryKey(document);
  WriteBackPassword(&document);
  ReadEveryKey(document);
  return 0;
}
