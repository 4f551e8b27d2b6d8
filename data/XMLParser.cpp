/*
 * Turns pugixml documents into profile file bytes and back. Loading runs from file to bytes to
 * optional deciphering to parsing, and a stage that fails ends it with a null document. Saving
 * serialises, optionally enciphers and hands the bytes to ReplaceKeepingBackup. Both directions
 * find their folder through PersistentFolder, so they agree on the path. A missing file leaves
 * `error` untouched, so a caller that wants to tell absent from damaged must pass in an empty
 * string.
 */
#include "data/XMLParser.h"

#include "data/DataEncryptor.h"
#include "data/ProfileFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/DataDirectory.h"

namespace {

// pugixml may hand over a document in several chunks, so each call appends.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

XMLParser::Document ParseText(std::string_view text, std::string* error) {
  auto doc = std::make_unique<pugi::xml_document>();
  // load_buffer parses a private copy of the bytes, so the document stays valid after the caller's
  // text, such as the deciphered string in ParseContent, is gone.
  const pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!result) {
    const auto [line, column] = engine::LineAndColumn(text, static_cast<std::size_t>(result.offset));
    SetError(error, "XML does not parse at line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ": " + result.description());
    return nullptr;
  }
  if (!doc->document_element()) {
    SetError(error, "XML has no root element");
    return nullptr;
  }
  return doc;
}

}  // namespace

std::filesystem::path XMLParser::PersistentFolder(std::string_view directory) {
  const std::filesystem::path base = engine::DataDirectory::Path();
  if (directory == "None") return base;
  const std::string name = DataEncryptor::GetEncryptedString(directory);
  // An empty path marks the failure; joining an empty name to the base would point at the data
  // directory itself.
  if (name.empty()) return {};
  return base / name;
}

std::string XMLParser::FileContent(const pugi::xml_document& document, bool encrypted) {
  StringWriter writer;
  document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  return encrypted ? DataEncryptor::Encrypt(writer.text) : std::move(writer.text);
}

XMLParser::Document XMLParser::ParseContent(std::string_view content, bool encrypted, std::string* error) {
  if (!encrypted) return ParseText(content, error);
  std::string why;
  auto plain = DataEncryptor::Decrypt(content, &why);
  if (!plain) {
    // The prefix tells a deciphering failure from the XML errors that ParseText reports.
    SetError(error, "does not decipher: " + why);
    return nullptr;
  }
  return ParseText(*plain, error);
}

XMLParser::Document XMLParser::ParseFile(const std::filesystem::path& file, bool encrypted,
                                         std::string* error) {
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(file, ec)) return nullptr;
  auto bytes = engine::ReadFile(file);
  if (!bytes) {
    SetError(error, "cannot be read");
    return nullptr;
  }
  return ParseContent(*bytes, encrypted, error);
}

XMLParser::Document XMLParser::ParseXML(std::string_view name, FileLocation location, bool encrypted,
                                        std::string_view directory, std::string* error) {
  switch (location) {
    case FileLocation::ApplicationResource: {
      auto text = engine::Resources::LoadText(name);
      if (!text) return nullptr;
      return ParseText(*text, error);
    }
    case FileLocation::PersistantResource: {
      const std::filesystem::path folder = PersistentFolder(directory);
      if (folder.empty()) return nullptr;
      return ParseFile(folder / name, encrypted, error);
    }
  }
  return nullptr;
}

// Unlike PersistentFolder, this gives "None" no special meaning: it is enciphered or used as a
// folder name like any other.
bool XMLParser::FileExistsInDirectory(std::string_view name, std::string_view directory,
                                      bool encipherDirectoryName) {
  const std::string folderName =
      encipherDirectoryName ? DataEncryptor::GetEncryptedString(directory) : std::string(directory);
  if (folderName.empty()) return false;
  const std::filesystem::path folder = engine::DataDirectory::Path() / folderName;
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) && std::filesystem::is_regular_file(folder / name, ec);
}

bool XMLParser::SaveXMLToPath(const pugi::xml_document& document, std::string_view name,
                              std::string_view directory, bool encrypted, std::string* error) {
  const std::filesystem::path folder = PersistentFolder(directory);
  std::string why;
  if (folder.empty()) {
    why = "the folder name '" + std::string(directory) + "' cannot be enciphered";
  } else if (ReplaceKeepingBackup(folder / name, FileContent(document, encrypted), &why)) {
    return true;
  }
  // Both failures meet here: a folder name that does not encipher and a write that fails leave
  // their reason in `why`, which is logged even when the caller passes no `error`.
  engine::Log::Error("profile: cannot save " + std::string(name) + ": " + why);
  SetError(error, why);
  return false;
}
