#pragma once

// The folder that ships with the app.
namespace Quorvel::Pack {

class Context;

/// Takes over package/files/ as it stands.
void CopyPackageFiles(Context& context);
/// Stores the package's assets. It runs before the bundles are written, since those may refer to them.
void WritePackageArchive(Context& context);
/// Lists the plain files, so that the client knows which it need not download.
void WritePackageList(Context& context);

}  // namespace Quorvel::Pack
