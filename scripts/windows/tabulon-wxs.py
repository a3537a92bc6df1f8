#!/usr/bin/env python3
"""Writes the WiX source of Tabulon's MSI over a laid-out program folder.

    tabulon-wxs.py <program folder> <version> <icon.ico> <output.wxs>

Every file of the folder is a component of its own under
Program Files\\Tabulon; the Start-menu shortcut, the uninstall entry's icon
and the workstation's set-up at install (tabulon.exe --configurer-poste with
the DOSSIER_PARTAGE property) are added. Component identities are derived
from the file's path, so that a later version replaces the same components.
"""
import os
import re
import sys
import uuid
from xml.sax.saxutils import quoteattr

# Never change: Windows knows every version of Tabulon by it, and a new
# version replaces the installed one through it.
UPGRADE_CODE = "09579F2B-D794-4EB2-8DD7-870BD4C598EF"
NAMESPACE = uuid.UUID(UPGRADE_CODE)


def ident(prefix, rel):
    """An MSI identifier (letters, digits, _ and .) for a relative path."""
    return prefix + re.sub(r"[^A-Za-z0-9_.]", "_", rel)


def guid(rel):
    return str(uuid.uuid5(NAMESPACE, rel.lower())).upper()


def msi_version(version):
    # "0.97.01" -> "0.97.1": an MSI version is made of plain numbers.
    parts = [str(int(p)) for p in version.split(".")]
    if len(parts) > 4 or not parts:
        raise SystemExit(f"tabulon-wxs.py: version unusable for an MSI: {version}")
    return ".".join(parts)


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__)
    folder, version, icon, out = sys.argv[1:]
    folder = os.path.abspath(folder)
    if not os.path.isfile(os.path.join(folder, "tabulon.exe")):
        raise SystemExit(f"tabulon-wxs.py: no tabulon.exe in {folder}")

    components = []
    here = os.path.dirname(os.path.abspath(out))

    def source(path):
        # wixl takes the files' paths from the source's own folder.
        return os.path.relpath(os.path.abspath(path), here)

    def directory(path, rel, indent):
        lines = []
        for name in sorted(os.listdir(path)):
            full = os.path.join(path, name)
            r = f"{rel}/{name}" if rel else name
            if os.path.isdir(full):
                lines.append(f'{indent}<Directory Id={quoteattr(ident("D_", r))} Name={quoteattr(name)}>')
                lines += directory(full, r, indent + "  ")
                lines.append(f"{indent}</Directory>")
            else:
                cid = ident("C_", r)
                fid = "tabulon.exe" if r == "tabulon.exe" else ident("F_", r)
                components.append(cid)
                lines.append(f'{indent}<Component Id={quoteattr(cid)} Guid="{guid(r)}" Win64="yes">')
                lines.append(f'{indent}  <File Id={quoteattr(fid)} Name={quoteattr(name)} '
                             f'Source={quoteattr(source(full))} KeyPath="yes"/>')
                lines.append(f"{indent}</Component>")
        return lines

    files = "\n".join(directory(folder, "", "          "))
    components.append("C_menu")
    refs = "\n".join(f'      <ComponentRef Id="{c}"/>' for c in components)

    wxs = f"""<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name="Tabulon" Language="1036" Codepage="1252" Version="{msi_version(version)}"
           Manufacturer="Tabulon" UpgradeCode="{UPGRADE_CODE}">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Languages="1036" SummaryCodepage="1252"
             Description="Tabulon {version}, les tables de multiplication"
             Comments="Installation pour tous les comptes du poste ; DOSSIER_PARTAGE nomme le dossier partagé de l'école."/>
    <Media Id="1" Cabinet="tabulon.cab" EmbedCab="yes"/>
    <MajorUpgrade DowngradeErrorMessage="Une version plus récente de Tabulon est déjà installée."/>

    <Icon Id="tabulon.ico" SourceFile={quoteattr(source(icon))}/>
    <Property Id="ARPPRODUCTICON" Value="tabulon.ico"/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <!-- DOSSIER_PARTAGE, the school's shared folder, is given on the command
         line (msiexec /i tabulon.msi /qn DOSSIER_PARTAGE=\\\\serveur\\partage\\tabulon);
         scripts/package-msi.sh adds it to the secure properties, which wixl
         writes itself. -->

    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name="Tabulon">
{files}
        </Directory>
      </Directory>
      <Directory Id="ProgramMenuFolder">
        <Component Id="C_menu" Guid="{guid('start-menu')}" Win64="yes">
          <Shortcut Id="S_tabulon" Name="Tabulon"
                    Description="Apprendre les tables de multiplication, s'entraîner et suivre ses progrès"
                    Target="[INSTALLDIR]tabulon.exe" WorkingDirectory="INSTALLDIR" Icon="tabulon.ico"/>
          <RegistryValue Root="HKLM" Key="Software\\Tabulon" Name="Raccourci" Type="integer" Value="1" KeyPath="yes"/>
        </Component>
      </Directory>
    </Directory>

    <!-- The workstation's data folder and configuration, made or brought up
         to date at every installation, never removed: they hold the pupils'
         files kept on the workstation and the teacher's settings. The space
         before the closing quote keeps a final backslash of the path from
         escaping it. -->
    <CustomAction Id="ConfigurerPoste" FileKey="tabulon.exe" ExeCommand='--configurer-poste "[DOSSIER_PARTAGE] "'
                  Execute="deferred" Impersonate="no" Return="check"/>
    <InstallExecuteSequence>
      <Custom Action="ConfigurerPoste" After="InstallFiles">NOT REMOVE</Custom>
    </InstallExecuteSequence>

    <Feature Id="Tabulon" Title="Tabulon" Level="1">
{refs}
    </Feature>
  </Product>
</Wix>
"""
    with open(out, "w", encoding="utf-8") as f:
        f.write(wxs)


main()
