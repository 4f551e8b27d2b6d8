#pragma once
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// Reading and writing the small XML files of the game: the packaged templates and the profile
// files under the persistent data directory.
class XMLParser {
 public:
  enum class FileLocation { ApplicationResource = 1, PersistantResource = 2 };
  using Document = std::unique_ptr<pugi::xml_document>;

  // ApplicationResource: the packaged text resource `name` ("Xmls/Data_xml/UserData"); `encrypted`
  // and `directory` are ignored. PersistantResource: the file `name` in the enciphered folder
  // `directory` of the data directory ("None": the data directory itself), deciphered when
  // `encrypted` is set and its content is Base64. Nothing when there is no such file or resource;
  // nothing as well, with `error` saying why, when it exists but does not decipher or parse.
  static Document ParseXML(std::string_view name, FileLocation location, bool encrypted,
                           std::string_view directory, std::string* error = nullptr);

  // Whether the data directory holds the folder `directory` (enciphered first when asked) with a
  // file `name` in it.
  static bool FileExistsInDirectory(std::string_view name, std::string_view directory,
                                    bool encipherDirectoryName);

  // Writes `document` as the file `name` of the enciphered folder `directory`, creating the folder.
  // The file is replaced atomically and the version it replaces is kept as its backup (see
  // ProfileFile.h). On failure the old file is untouched, the failure is logged and false returned.
  static bool SaveXMLToPath(const pugi::xml_document& document, std::string_view name,
                            std::string_view directory, bool encrypted, std::string* error = nullptr);

  // The folder of `directory` under the data directory (its name enciphered; "None": the data
  // directory itself). Empty when the name cannot be enciphered.
  static std::filesystem::path PersistentFolder(std::string_view directory);
  // What a file holds: the document indented, without an XML declaration, enciphered when asked.
  static std::string FileContent(const pugi::xml_document& document, bool encrypted);
  // The reverse of FileContent; plain XML is taken as it is even when `encrypted` is set.
  static Document ParseContent(std::string_view content, bool encrypted, std::string* error = nullptr);
  // ParseContent of a file's bytes; nothing without `error` when the file does not exist.
  static Document ParseFile(const std::filesystem::path& file, bool encrypted, std::string* error = nullptr);
};
