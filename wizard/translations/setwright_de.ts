<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>All rights reserved.</source>
        <translation>Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>AddressEdit</name>
    <message>
        <source>%1, octet %2</source>
        <translation>%1, Oktett %2</translation>
    </message>
</context>
<context>
    <name>AdvancedOptionsPage</name>
    <message>
        <source>Advanced Options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>Firmware:</source>
        <translation>Firmware:</translation>
    </message>
    <message>
        <source>DNS on LAN</source>
        <translation>DNS auf LAN</translation>
    </message>
    <message>
        <source>Master DNS</source>
        <translation>Master-DNS</translation>
    </message>
    <message>
        <source>Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Domain:</source>
        <translation>Domäne:</translation>
    </message>
    <message>
        <source>Subnet:</source>
        <translation>Subnetz:</translation>
    </message>
    <message>
        <source>Use ISP DNS:</source>
        <translation>DNS des Providers:</translation>
    </message>
    <message>
        <source>Primary DNS:</source>
        <translation>Primärer DNS:</translation>
    </message>
    <message>
        <source>Secondary DNS:</source>
        <translation>Sekundärer DNS:</translation>
    </message>
    <message>
        <source>DNS Access:</source>
        <translation>DNS-Zugriff:</translation>
    </message>
    <message>
        <source>DNS Proxy:</source>
        <translation>DNS-Proxy:</translation>
    </message>
    <message>
        <source>DHCP on LAN</source>
        <translation>DHCP auf LAN</translation>
    </message>
    <message>
        <source> Password</source>
        <translation> Passwort</translation>
    </message>
    <message>
        <source>Click here to change the password.</source>
        <translation>Hier klicken, um das Passwort zu ändern.</translation>
    </message>
    <message>
        <source>here</source>
        <translation>hier</translation>
    </message>
    <message>
        <source>Change the password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Factory Default</source>
        <translation>Werkseinstellungen</translation>
    </message>
    <message>
        <source>Click here to reset the appliance to Factory Default.</source>
        <translation>Hier klicken, um die Appliance auf Werkseinstellungen zurückzusetzen.</translation>
    </message>
    <message>
        <source>Reset to factory default</source>
        <translation>Auf Werkseinstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>The appliance&apos;s web address</source>
        <translation>Web-Adresse der Appliance</translation>
    </message>
</context>
<context>
    <name>ApplianceListPage</name>
    <message>
        <source>Select an Appliance to Configure</source>
        <translation>Appliance zum Konfigurieren auswählen</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Produkt</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Appliances</source>
        <translation>Appliances</translation>
    </message>
    <message>
        <source>(Click Next if there is only one appliance listed)</source>
        <translation>(Klicken Sie auf „Weiter“, wenn nur eine Appliance aufgeführt ist)</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Refreshes the list of appliances</source>
        <translation>Aktualisiert die Liste der Appliances</translation>
    </message>
    <message>
        <source>Selected:</source>
        <translation>Ausgewählt:</translation>
    </message>
    <message>
        <source>Search progress</source>
        <translation>Suchfortschritt</translation>
    </message>
</context>
<context>
    <name>FerrylinkSettingsPage</name>
    <message>
        <source>Enter Ferrylink Parameter</source>
        <translation>Ferrylink-Parameter eingeben</translation>
    </message>
    <message>
        <source>Ferrylink</source>
        <translation>Ferrylink</translation>
    </message>
    <message>
        <source>Ferrylink Server IP address:</source>
        <translation>IP-Adresse des Ferrylink-Servers:</translation>
    </message>
    <message>
        <source>Enter the Ferrylink server as address or name</source>
        <translation>Ferrylink-Server als Adresse oder Name eingeben</translation>
    </message>
</context>
<context>
    <name>FinishPage</name>
    <message>
        <source>Finish</source>
        <translation>Fertigstellen</translation>
    </message>
    <message>
        <source>Press [Save/Reboot] to write the settings to the appliance and restart it.</source>
        <translation>Drücken Sie [Speichern/Neustart], um die Einstellungen auf die Appliance zu schreiben und sie neu zu starten.</translation>
    </message>
    <message>
        <source>Check here to preserve password {Default is not checked}</source>
        <translation>Hier ankreuzen, um das Passwort beizubehalten {Standard: nicht angekreuzt}</translation>
    </message>
    <message>
        <source>Set a password...</source>
        <translation>Passwort festlegen...</translation>
    </message>
    <message>
        <source>&lt;Click&gt; - copy current settings to clipboard</source>
        <translation>&lt;Klick&gt; - aktuelle Einstellungen in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy current settings to clipboard</source>
        <translation>Aktuelle Einstellungen in die Zwischenablage kopieren</translation>
    </message>
</context>
<context>
    <name>HarborlineSettingsPage</name>
    <message>
        <source>Enter Harborline Parameters</source>
        <translation>Harborline-Parameter eingeben</translation>
    </message>
    <message>
        <source>Harborline Address:</source>
        <translation>Harborline-Adresse:</translation>
    </message>
    <message>
        <source>Enter the Harborline server as address or name</source>
        <translation>Harborline-Server als Adresse oder Name eingeben</translation>
    </message>
    <message>
        <source>Domain Token:</source>
        <translation>Domain-Token:</translation>
    </message>
    <message>
        <source>Appliance Name:</source>
        <translation>Appliance-Name:</translation>
    </message>
    <message>
        <source>Web-Proxy IP address:</source>
        <translation>Web-Proxy-IP-Adresse:</translation>
    </message>
    <message>
        <source>Enter the web proxy as address or name</source>
        <translation>Web-Proxy als Adresse oder Name eingeben</translation>
    </message>
    <message>
        <source>Web-Proxy Account:</source>
        <translation>Web-Proxy-Konto:</translation>
    </message>
    <message>
        <source>Web-Proxy Password:</source>
        <translation>Web-Proxy-Passwort:</translation>
    </message>
</context>
<context>
    <name>LanSettingsPage</name>
    <message>
        <source>Enter LAN Parameters</source>
        <translation>LAN-Parameter eingeben</translation>
    </message>
    <message>
        <source>Device Name (optional)</source>
        <translation>Gerätename (optional)</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
</context>
<context>
    <name>PasswordPage</name>
    <message>
        <source>Enter Password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>New Password:</source>
        <translation>Neues Passwort:</translation>
    </message>
    <message>
        <source>Confirm:</source>
        <translation>Bestätigen:</translation>
    </message>
    <message>
        <source>New password must be at least 8 characters long, and it must contain at least 1 non-alphabetic character.</source>
        <translation>Das neue Passwort muss mindestens 8 Zeichen lang sein und mindestens 1 Zeichen enthalten, das kein Buchstabe ist.</translation>
    </message>
</context>
<context>
    <name>RebootPage</name>
    <message>
        <source>The Appliance is now rebooting</source>
        <translation>Die Appliance startet jetzt neu</translation>
    </message>
    <message>
        <source>The appliance&apos;s web address</source>
        <translation>Web-Adresse der Appliance</translation>
    </message>
</context>
<context>
    <name>ServerEntry</name>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
</context>
<context>
    <name>SetupWindow</name>
    <message>
        <source>The settings were written to the appliance.</source>
        <translation>Die Einstellungen wurden in die Appliance geschrieben.</translation>
    </message>
    <message>
        <source>The automation library is not registered: run </source>
        <translation>Die Automatisierungsbibliothek ist nicht registriert: ausführen </translation>
    </message>
</context>
<context>
    <name>Setwright</name>
    <message>
        <source>Failed to set DHCP on %1: %2</source>
        <translation>DHCP auf %1 konnte nicht gesetzt werden: %2</translation>
    </message>
    <message>
        <source>Click here to reset the appliance to Factory Default.</source>
        <translation>Hier klicken, um die Appliance auf Werkseinstellungen zurückzusetzen.</translation>
    </message>
    <message>
        <source>DNS on %1</source>
        <translation>DNS auf %1</translation>
    </message>
    <message>
        <source>DHCP on %1</source>
        <translation>DHCP auf %1</translation>
    </message>
    <message>
        <source>Are You sure you want to reset the configuration ?

All certificates, tunnels, firewall rules, etc. will be erased,
and the IP address and password will be set to default:
[10.0.0.1 and tulip]

Note: reset is only supported for firmware 4081 and later</source>
        <translation>Soll die Konfiguration wirklich zurückgesetzt werden?

Alle Zertifikate, Tunnel, Firewall-Regeln usw. werden gelöscht,
und IP-Adresse und Passwort werden auf die Werkseinstellung gesetzt:
[10.0.0.1 und tulip]

Hinweis: Das Zurücksetzen wird erst ab Firmware 4081 unterstützt</translation>
    </message>
    <message>
        <source>Reset the configuration</source>
        <translation>Konfiguration zurücksetzen</translation>
    </message>
    <message>
        <source>Resetting the configuration (attempt %1 of 3)...</source>
        <translation>Konfiguration wird zurückgesetzt (Versuch %1 von 3)...</translation>
    </message>
    <message>
        <source>Configuration is reset</source>
        <translation>Die Konfiguration ist zurückgesetzt</translation>
    </message>
    <message>
        <source>Reset failed... %1</source>
        <translation>Zurücksetzen fehlgeschlagen... %1</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>WARNING:</source>
        <translation>WARNUNG:</translation>
    </message>
    <message>
        <source>Reboot to access </source>
        <translation>Neustart für Zugriff </translation>
    </message>
    <message>
        <source>Instructions for appliance marked &quot;reboot to access&quot;</source>
        <translation>Anleitung für Appliances mit dem Hinweis &quot;reboot to access&quot;</translation>
    </message>
    <message>
        <source>This appliance uses a firmware version that has been security optimized 
according to the Common Vulnerabilities and Exposures Identifiers</source>
        <translation>Diese Appliance hat eine Firmware-Version, die nach den Common Vulnerabilities 
and Exposures Identifiers (CVE) sicherheitsoptimiert wurde</translation>
    </message>
    <message>
        <source>To prevent unauthorized access while in operation, the appliance will allow access by Appliance Setwright only within the first 10 minuttes after power on or reboot.

To access the appliance with Appliance Setwright, you should repower the appliance, and select Search in the Appliance Setwright main window, until your appliance appear without the &quot;reboot to access&quot; message. </source>
        <translation>Um unbefugten Zugriff im Betrieb zu verhindern, erlaubt die Appliance den Zugriff durch Appliance Setwright nur in den ersten 10 Minuten nach dem Einschalten oder einem Neustart.

Um mit Appliance Setwright auf die Appliance zuzugreifen, schalten Sie die Appliance aus und wieder ein und wählen Sie im Hauptfenster von Appliance Setwright so lange &quot;Suchen&quot;, bis Ihre Appliance ohne den Hinweis &quot;reboot to access&quot; erscheint. </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>List incomplete: more than %1 appliances answered (%2).</source>
        <translation>Liste unvollständig: mehr als %1 Appliances haben geantwortet (%2).</translation>
    </message>
    <message>
        <source>Search failed: %1 - list incomplete</source>
        <translation>Suche fehlgeschlagen: %1 - Liste unvollständig</translation>
    </message>
    <message>
        <source>Search failed: %1</source>
        <translation>Suche fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The automation library CvComIf is not registered (%1 cannot be created, %2). Register it with: %3 - then press Search.</source>
        <translation>Die Automatisierungsbibliothek CvComIf ist nicht registriert (%1 kann nicht erzeugt werden, %2). Registrieren Sie sie mit: %3 - und drücken Sie dann &quot;Suchen&quot;.</translation>
    </message>
    <message>
        <source>Select a Device to configure</source>
        <translation>Wählen Sie ein Gerät zum Konfigurieren</translation>
    </message>
    <message>
        <source>This appliance has blocked access because it is already configured</source>
        <translation>Diese Appliance sperrt den Zugriff, weil sie bereits konfiguriert ist</translation>
    </message>
    <message>
        <source>Failed to select device: %1</source>
        <translation>Gerät konnte nicht ausgewählt werden: %1</translation>
    </message>
    <message>
        <source>%1 cannot be used: %2</source>
        <translation>%1 ist nicht verwendbar: %2</translation>
    </message>
    <message>
        <source>The factory password</source>
        <translation>Das Werkspasswort</translation>
    </message>
    <message>
        <source>The alternative password</source>
        <translation>Das Ersatzpasswort</translation>
    </message>
    <message>
        <source>The User Name</source>
        <translation>Der Benutzername</translation>
    </message>
    <message>
        <source>Please enter a password.</source>
        <translation>Bitte geben Sie ein Passwort ein.</translation>
    </message>
    <message>
        <source>The passwords you typed do not match.</source>
        <translation>Die eingegebenen Passwörter stimmen nicht überein.</translation>
    </message>
    <message>
        <source>You must specify a new password.</source>
        <translation>Sie müssen ein neues Passwort angeben.</translation>
    </message>
    <message>
        <source>The Password</source>
        <translation>Das Passwort</translation>
    </message>
    <message>
        <source>The New Password</source>
        <translation>Das neue Passwort</translation>
    </message>
    <message>
        <source>New password is not valid.<byte value="xd"/><byte value="xd"/>It must be at least 8 characters long, and it must contain at least 1 non-alphabetic character.</source>
        <translation>Das neue Passwort ist ungültig.<byte value="xd"/><byte value="xd"/>Es muss mindestens 8 Zeichen lang sein und mindestens 1 Zeichen enthalten, das kein Buchstabe ist.</translation>
    </message>
    <message>
        <source>The login failed.</source>
        <translation>Die Anmeldung ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>This password is needed for logging on to the appliance for configuration and service.</source>
        <translation>Dieses Passwort wird für die Anmeldung an der Appliance zur Konfiguration und Wartung benötigt.</translation>
    </message>
    <message>
        <source>Password is factory Default - please change it!</source>
        <translation>Passwort ist die Werkseinstellung - bitte ändern!</translation>
    </message>
    <message>
        <source> &gt;&gt;&gt;&gt;&gt; The password is still default &apos;tulip&apos; - this is not secure - remember to change it!&lt;&lt;&lt;&lt;&lt; </source>
        <translation> &gt;&gt;&gt;&gt;&gt; Das Passwort ist noch die Werkseinstellung &apos;tulip&apos; - das ist nicht sicher - denken Sie daran, es zu ändern!&lt;&lt;&lt;&lt;&lt; </translation>
    </message>
    <message>
        <source>Enter Passwords</source>
        <translation>Passwörter eingeben</translation>
    </message>
    <message>
        <source>Enter Password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source> The password is still default &apos;tulip&apos; - this is not secure !
             Do You want to change it now ?</source>
        <translation> Das Passwort ist noch die Werkseinstellung &apos;tulip&apos; - das ist nicht sicher!
             Möchten Sie es jetzt ändern?</translation>
    </message>
    <message>
        <source>Change PASSWORD ?</source>
        <translation>PASSWORT ändern?</translation>
    </message>
    <message>
        <source>Password is Master PW or MAC addr. - OK!</source>
        <translation>Passwort ist Master-PW oder MAC-Adr. - OK!</translation>
    </message>
    <message>
        <source>This appliance is using Master Password or MAC addr as login.</source>
        <translation>Diese Appliance verwendet das Master-Passwort oder die MAC-Adresse zur Anmeldung.</translation>
    </message>
    <message>
        <source>This appliance is using its MAC address as login password - this is not a secure password !</source>
        <translation>Diese Appliance verwendet ihre MAC-Adresse als Anmeldepasswort - das ist kein sicheres Passwort!</translation>
    </message>
    <message>
        <source>This appliance is using &apos;tulip&apos; as login password - this is not a secure password !</source>
        <translation>Diese Appliance verwendet &apos;tulip&apos; als Anmeldepasswort - das ist kein sicheres Passwort!</translation>
    </message>
    <message>
        <source>Password is customized - OK!</source>
        <translation>Passwort ist individuell - OK!</translation>
    </message>
    <message>
        <source>This appliance is using a customer defined Password - this is good!</source>
        <translation>Diese Appliance verwendet ein eigenes Passwort - so soll es sein!</translation>
    </message>
    <message>
        <source> [The password is now MAC address.] </source>
        <translation> [Das Passwort ist jetzt die MAC-Adresse.] </translation>
    </message>
    <message>
        <source> [The password is now Master Password.] </source>
        <translation> [Das Passwort ist jetzt das Master-Passwort.] </translation>
    </message>
    <message>
        <source>
   To secure the password - 1: Run the Setwright and 2: Select [Advanced Options] on Screen 2.   </source>
        <translation>
   Um das Passwort zu sichern: 1. Setwright starten und 2. auf Seite 2 [Erweiterte Optionen] wählen.   </translation>
    </message>
    <message>
        <source>&amp;Next &gt;</source>
        <translation>&amp;Weiter &gt;</translation>
    </message>
    <message>
        <source>&lt; &amp;Back</source>
        <translation>&lt; &amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Select an Appliance to Configure</source>
        <translation>Appliance zum Konfigurieren auswählen</translation>
    </message>
    <message>
        <source>Save/Reboot</source>
        <translation>Speichern/Neustart</translation>
    </message>
    <message>
        <source>Enter %1 Parameters</source>
        <translation>Parameter für %1 eingeben</translation>
    </message>
    <message>
        <source>Enter Ferrylink Parameter</source>
        <translation>Ferrylink-Parameter eingeben</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertigstellen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>Erweiterte Optionen</translation>
    </message>
    <message>
        <source>The Appliance is now rebooting</source>
        <translation>Die Appliance startet jetzt neu</translation>
    </message>
    <message>
        <source>Invalid IP address!</source>
        <translation>Ungültige IP-Adresse!</translation>
    </message>
    <message>
        <source>The settings have changed - Do you want save the changes ?</source>
        <translation>Die Einstellungen wurden geändert - Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Failed to set the DNS parametre!!</source>
        <translation>Die DNS-Parameter konnten nicht gesetzt werden!</translation>
    </message>
    <message>
        <source> &lt;space&gt; in Device Name is not allowed!</source>
        <translation> &lt;Leerzeichen&gt; ist im Gerätenamen nicht erlaubt!</translation>
    </message>
    <message>
        <source>The Device Name</source>
        <translation>Der Gerätename</translation>
    </message>
    <message>
        <source> %1  in Device Name is not allowed!</source>
        <translation> %1  ist im Gerätenamen nicht erlaubt!</translation>
    </message>
    <message>
        <source>SIM PIN Code value is too long (max 8 character) !</source>
        <translation>Die SIM-PIN ist zu lang (höchstens 8 Zeichen)!</translation>
    </message>
    <message>
        <source>To set %1 parameters only, press [Save/Reboot]<byte value="xd"/><byte value="xd"/>To continue the Setwright press [Next &gt;]</source>
        <translation>Um nur die Parameter für %1 zu setzen, drücken Sie [Speichern/Neustart]<byte value="xd"/><byte value="xd"/>Um mit Setwright fortzufahren, drücken Sie [Weiter &gt;]</translation>
    </message>
    <message>
        <source>OPTIONAL: Your Service Provider&apos;s Harborline</source>
        <translation>OPTIONAL: Harborline Ihres Dienstanbieters</translation>
    </message>
    <message>
        <source>Service Provider&apos;s HL Address*:</source>
        <translation>HL-Adresse des Dienstanbieters*:</translation>
    </message>
    <message>
        <source>Domain Token*:</source>
        <translation>Domain-Token*:</translation>
    </message>
    <message>
        <source>Name of your Harborline*:</source>
        <translation>Name Ihrer Harborline*:</translation>
    </message>
    <message>
        <source>(Leave fields empty to disable remote service and support)</source>
        <translation>(Felder leer lassen, um Fernwartung und Support abzuschalten)</translation>
    </message>
    <message>
        <source>* Contents for these fields are provided by your service provider.</source>
        <translation>* Die Inhalte dieser Felder erhalten Sie von Ihrem Dienstanbieter.</translation>
    </message>
    <message>
        <source>Enter Harborline Parameters</source>
        <translation>Harborline-Parameter eingeben</translation>
    </message>
    <message>
        <source>Harborline Address:</source>
        <translation>Harborline-Adresse:</translation>
    </message>
    <message>
        <source>Domain Token:</source>
        <translation>Domain-Token:</translation>
    </message>
    <message>
        <source>Appliance Name:</source>
        <translation>Appliance-Name:</translation>
    </message>
    <message>
        <source>Firmware: %1</source>
        <translation>Firmware: %1</translation>
    </message>
    <message>
        <source>Communication broken... </source>
        <translation>Kommunikation unterbrochen... </translation>
    </message>
    <message>
        <source>Writing the %1 address...</source>
        <translation>Adresse von %1 wird geschrieben...</translation>
    </message>
    <message>
        <source>Error setting %1 IP Configuration in device...</source>
        <translation>Fehler beim Setzen der IP-Konfiguration von %1 im Gerät...</translation>
    </message>
    <message>
        <source>Failed to get %1 Configuration from device...</source>
        <translation>Konfiguration von %1 konnte nicht vom Gerät gelesen werden...</translation>
    </message>
    <message>
        <source>Writing the %1 settings...</source>
        <translation>Einstellungen von %1 werden geschrieben...</translation>
    </message>
    <message>
        <source>Error setting %1 Configuration in device...</source>
        <translation>Fehler beim Setzen der Konfiguration von %1 im Gerät...</translation>
    </message>
    <message>
        <source>Failed to get Device Name - will continue anyway... </source>
        <translation>Gerätename konnte nicht gelesen werden - es geht trotzdem weiter... </translation>
    </message>
    <message>
        <source>Configuration failed - Try again or go back to the main page... </source>
        <translation>Konfiguration fehlgeschlagen - erneut versuchen oder zur Startseite zurückkehren... </translation>
    </message>
    <message>
        <source>Ferrylink is only used when you connect to an Ferrylink Server.<byte value="xd"/><byte value="xd"/>To disable the Ferrylink functionality - clear the FL Server field.</source>
        <translation>Ferrylink wird nur verwendet, wenn Sie sich mit einem Ferrylink-Server verbinden.<byte value="xd"/><byte value="xd"/>Um Ferrylink abzuschalten, leeren Sie das Feld für den FL-Server.</translation>
    </message>
    <message>
        <source>The appliance is an Ferrylink Server.</source>
        <translation>Die Appliance ist ein Ferrylink-Server.</translation>
    </message>
    <message>
        <source>The firmware on the appliance does not support Ferrylink.<byte value="xd"/><byte value="xd"/>Please contact your point of purchase if Ferrylink functionality is required.</source>
        <translation>Die Firmware der Appliance unterstützt Ferrylink nicht.<byte value="xd"/><byte value="xd"/>Wenn Sie Ferrylink benötigen, wenden Sie sich bitte an Ihre Bezugsquelle.</translation>
    </message>
    <message>
        <source>The &quot;Factory Certificate&quot; on the appliance is not installed.<byte value="xd"/><byte value="xd"/>This certificate is needed for the Ferrylink functionality to work, but will not affect standard VPN tunneling features.<byte value="xd"/>The certificate must be installed. Please contact your local representative for instructions on how to proceed if Ferrylink functionality is required.</source>
        <translation>Das &quot;Factory Certificate&quot; ist auf der Appliance nicht installiert.<byte value="xd"/><byte value="xd"/>Dieses Zertifikat wird für Ferrylink benötigt, beeinträchtigt aber die normalen VPN-Tunnelfunktionen nicht.<byte value="xd"/>Das Zertifikat muss installiert werden. Wenn Sie Ferrylink benötigen, erfragen Sie das weitere Vorgehen bitte bei Ihrer örtlichen Vertretung.</translation>
    </message>
    <message>
        <source>The Ferrylink settings could not be read from the appliance (%1).<byte value="xd"/><byte value="xd"/>They are left as they are on the appliance.</source>
        <translation>Die Ferrylink-Einstellungen konnten nicht von der Appliance gelesen werden (%1).<byte value="xd"/><byte value="xd"/>Sie bleiben auf der Appliance unverändert.</translation>
    </message>
    <message>
        <source>the server name is too long</source>
        <translation>der Servername ist zu lang</translation>
    </message>
    <message>
        <source>Writing the Ferrylink settings...</source>
        <translation>Ferrylink-Einstellungen werden geschrieben...</translation>
    </message>
    <message>
        <source>Failed to set Ferrylink Settings...</source>
        <translation>Ferrylink-Einstellungen konnten nicht gesetzt werden...</translation>
    </message>
    <message>
        <source>Failed to set Harborline Settings...</source>
        <translation>Harborline-Einstellungen konnten nicht gesetzt werden...</translation>
    </message>
    <message>
        <source>Ferrylink Server Hostname:</source>
        <translation>Hostname des Ferrylink-Servers:</translation>
    </message>
    <message>
        <source>Ferrylink Server IP address:</source>
        <translation>IP-Adresse des Ferrylink-Servers:</translation>
    </message>
    <message>
        <source>Harborline Hostname:</source>
        <translation>Harborline-Hostname:</translation>
    </message>
    <message>
        <source>Harborline IP address:</source>
        <translation>Harborline-IP-Adresse:</translation>
    </message>
    <message>
        <source>Web-Proxy Hostname:</source>
        <translation>Web-Proxy-Hostname:</translation>
    </message>
    <message>
        <source>Web-Proxy IP address:</source>
        <translation>Web-Proxy-IP-Adresse:</translation>
    </message>
    <message>
        <source>Logging in...</source>
        <translation>Anmeldung läuft...</translation>
    </message>
    <message>
        <source>Device Name</source>
        <translation>Gerätename</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>%1 address</source>
        <translation>Adresse von %1</translation>
    </message>
    <message>
        <source>%1 settings</source>
        <translation>Einstellungen von %1</translation>
    </message>
    <message>
        <source>Ferrylink settings</source>
        <translation>Ferrylink-Einstellungen</translation>
    </message>
    <message>
        <source>Harborline settings</source>
        <translation>Harborline-Einstellungen</translation>
    </message>
    <message>
        <source>The password was not changed: %1</source>
        <translation>Das Passwort wurde nicht geändert: %1</translation>
    </message>
    <message>
        <source>Changing the factory password...</source>
        <translation>Werkspasswort wird geändert...</translation>
    </message>
    <message>
        <source>The factory password could not be replaced: %1.</source>
        <translation>Das Werkspasswort konnte nicht ersetzt werden: %1.</translation>
    </message>
    <message>
        <source>Sending the reboot command...</source>
        <translation>Neustartbefehl wird gesendet...</translation>
    </message>
    <message>
        <source>Reboot failed... %1</source>
        <translation>Neustart fehlgeschlagen... %1</translation>
    </message>
    <message>
        <source>Saving stopped at %1: %2.</source>
        <translation>Speichern abgebrochen bei %1: %2.</translation>
    </message>
    <message>
        <source>Nothing was written before it.</source>
        <translation>Davor wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Written before it, and kept: %1.</source>
        <translation>Davor geschrieben und beibehalten: %1.</translation>
    </message>
    <message>
        <source>The appliance was not rebooted.</source>
        <translation>Die Appliance wurde nicht neu gestartet.</translation>
    </message>
    <message>
        <source>The Appliance was not rebooted</source>
        <translation>Die Appliance wurde nicht neu gestartet</translation>
    </message>
    <message>
        <source>This appliance is now being configured. </source>
        <translation>Diese Appliance wird jetzt konfiguriert. </translation>
    </message>
    <message>
        <source>Exit the program - after you read this:</source>
        <translation>Beenden Sie das Programm - nachdem Sie dies gelesen haben:</translation>
    </message>
    <message>
        <source>The password is Master Password.</source>
        <translation>Das Passwort ist das Master-Passwort.</translation>
    </message>
    <message>
        <source>After the reboot you can log on to the appliance using your browser.</source>
        <translation>Nach dem Neustart können Sie sich mit Ihrem Browser an der Appliance anmelden.</translation>
    </message>
    <message>
        <source>Important!</source>
        <translation>Wichtig!</translation>
    </message>
    <message>
        <source>The Appliance reboot time is approximately 1-3 min. If you have problems, try rebooting (restarting) your PC. If this does not help, please contact your administrator.</source>
        <translation>Der Neustart der Appliance dauert etwa 1-3 Minuten. Wenn es Probleme gibt, starten Sie Ihren PC neu. Hilft das nicht, wenden Sie sich bitte an Ihren Administrator.</translation>
    </message>
    <message>
        <source>No reboot command was sent (/DONTREBOOT).</source>
        <translation>Es wurde kein Neustartbefehl gesendet (/DONTREBOOT).</translation>
    </message>
    <message>
        <source>The reboot command failed: %1.</source>
        <translation>Der Neustartbefehl ist fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source> The settings take effect when the appliance is restarted.</source>
        <translation> Die Einstellungen werden wirksam, wenn die Appliance neu gestartet wird.</translation>
    </message>
    <message>
        <source>%1 again...</source>
        <translation>%1 (erneut)...</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Lese %1</translation>
    </message>
    <message>
        <source>Writing %1</source>
        <translation>Schreibe %1</translation>
    </message>
    <message>
        <source>Available Start Option:</source>
        <translation>Verfügbare Startoptionen:</translation>
    </message>
    <message>
        <source>             - for testing purpose</source>
        <translation>             - zum Testen</translation>
    </message>
    <message>
        <source>             - IP or HostName of the Ferrylink Server</source>
        <translation>             - IP oder Hostname des Ferrylink-Servers</translation>
    </message>
    <message>
        <source>             - IP or HostName of the Harborline Proxy</source>
        <translation>             - IP oder Hostname des Harborline-Proxys</translation>
    </message>
    <message>
        <source>             - Harborline Token</source>
        <translation>             - Harborline-Token</translation>
    </message>
    <message>
        <source>             - Changes the initial password from default(tulip) to your choice of password</source>
        <translation>             - ersetzt das Anfangspasswort (Werkseinstellung tulip) durch ein Passwort Ihrer Wahl</translation>
    </message>
    <message>
        <source>Then Start Option [%1] is not a valid option (try: /help)</source>
        <translation>Die Startoption [%1] ist keine gültige Option (siehe: /help)</translation>
    </message>
    <message>
        <source>The value of start option [%1]</source>
        <translation>Der Wert der Startoption [%1]</translation>
    </message>
    <message>
        <source>The master password setting</source>
        <translation>Die Einstellung des Master-Passworts</translation>
    </message>
    <message>
        <source>Device Name:</source>
        <translation>Gerätename:</translation>
    </message>
    <message>
        <source>%1 Address:</source>
        <translation>%1 Adresse:</translation>
    </message>
    <message>
        <source>%1 Mode:</source>
        <translation>%1 Modus:</translation>
    </message>
    <message>
        <source>%1 Gateway:</source>
        <translation>%1 Gateway:</translation>
    </message>
    <message>
        <source>%1 SIM PIN Code:</source>
        <translation>%1 SIM-PIN:</translation>
    </message>
    <message>
        <source>%1 APN:</source>
        <translation>%1 APN:</translation>
    </message>
    <message>
        <source>%1 holds characters outside Latin-1 (ISO 8859-1), which the appliances cannot store.</source>
        <translation>%1 enthält Zeichen außerhalb von Latin-1 (ISO 8859-1), die die Appliances nicht speichern können.</translation>
    </message>
    <message>
        <source>This program uses an unencrypted broadcast protocol to discover and configure the Appliances in the local network. Only use it on a trusted private network, and preferably using a direct cable between your PC and the Appliance.</source>
        <translation>Dieses Programm findet und konfiguriert die Appliances im lokalen Netz über ein unverschlüsseltes Broadcast-Protokoll. Verwenden Sie es nur in einem vertrauenswürdigen privaten Netz, am besten über ein direktes Kabel zwischen PC und Appliance.</translation>
    </message>
    <message>
        <source>The appliance does not answer.

Check that it is switched on and that its cable is connected to the network of this PC (a direct cable, or the same switch), then choose it again or press Search.</source>
        <translation>Die Appliance antwortet nicht.

Prüfen Sie, ob sie eingeschaltet ist und ihr Kabel mit dem Netz dieses PCs verbunden ist (direktes Kabel oder derselbe Switch), und wählen Sie sie dann erneut aus oder klicken Sie auf Suchen.</translation>
    </message>
    <message>
        <source>Password is the MAC address - anyone on the network can read it: please change it!</source>
        <translation>Das Passwort ist die MAC-Adresse - jeder im Netz kann sie lesen: Bitte ändern Sie es!</translation>
    </message>
    <message>
        <source>Reading the LAN address</source>
        <translation>LAN-Adresse wird gelesen</translation>
    </message>
    <message>
        <source>Reading the %1 settings</source>
        <translation>Einstellungen von %1 werden gelesen</translation>
    </message>
    <message>
        <source>Reading the Ferrylink settings</source>
        <translation>Ferrylink-Einstellungen werden gelesen</translation>
    </message>
    <message>
        <source>part of %1</source>
        <translation>ein Teil von %1</translation>
    </message>
    <message>
        <source>The password is the MAC address, which anyone on the network can read: change it!</source>
        <translation>Das Passwort ist die MAC-Adresse, die jeder im Netz lesen kann: Ändern Sie es!</translation>
    </message>
    <message>
        <source>The appliance still has its factory password. Finish replaces it with the appliance&apos;s MAC address, which anyone on the network can read from a search. Set a password of your own first, or tick the box above to keep the factory password.</source>
        <translation>Die Appliance hat noch ihr Werkspasswort. Fertigstellen ersetzt es durch die MAC-Adresse der Appliance, die jeder im Netz bei einer Suche lesen kann. Legen Sie zuerst ein eigenes Passwort fest, oder kreuzen Sie das Feld oben an, um das Werkspasswort zu behalten.</translation>
    </message>
    <message>
        <source>The appliance&apos;s password is now its MAC address, which anyone on the network can read from a search. Set a password of your own.</source>
        <translation>Das Passwort der Appliance ist jetzt ihre MAC-Adresse, die jeder im Netz bei einer Suche lesen kann. Legen Sie ein eigenes Passwort fest.</translation>
    </message>
    <message>
        <source>The appliance still has its factory password, and Finish keeps it: anyone who knows the appliance line can log in. Set a password of your own first.</source>
        <translation>Die Appliance hat noch ihr Werkspasswort, und Fertigstellen behält es: Jeder, der die Gerätereihe kennt, kann sich anmelden. Legen Sie zuerst ein eigenes Passwort fest.</translation>
    </message>
    <message>
        <source>[Unnamed Device]</source>
        <translation>[Unbenanntes Gerät]</translation>
    </message>
    <message>
        <source>PPP</source>
        <translation>PPP</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>PPPoE</source>
        <translation>PPPoE</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Always Use VPN Tunnel</source>
        <translation>Immer VPN-Tunnel verwenden</translation>
    </message>
    <message>
        <source>Never Use VPN Tunnel</source>
        <translation>Nie VPN-Tunnel verwenden</translation>
    </message>
    <message>
        <source>VPN for Master DNS only</source>
        <translation>VPN nur für Master-DNS</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Manual or Auto</source>
        <translation>Manuell oder automatisch</translation>
    </message>
    <message>
        <source>FL- Controlled</source>
        <translation>Über FL gesteuert</translation>
    </message>
    <message>
        <source>DNS Domain</source>
        <translation>DNS-Domäne</translation>
    </message>
    <message>
        <source>DNS Subnet</source>
        <translation>DNS-Subnetz</translation>
    </message>
    <message>
        <source>Ferrylink Server</source>
        <translation>Ferrylink-Server</translation>
    </message>
    <message>
        <source>Domain Token</source>
        <translation>Domain-Token</translation>
    </message>
    <message>
        <source>Appliance Name</source>
        <translation>Appliance-Name</translation>
    </message>
    <message>
        <source>Web-Proxy Account</source>
        <translation>Web-Proxy-Konto</translation>
    </message>
    <message>
        <source>Web-Proxy Password</source>
        <translation>Web-Proxy-Passwort</translation>
    </message>
    <message>
        <source>Web-Proxy</source>
        <translation>Web-Proxy</translation>
    </message>
    <message>
        <source>Harborline Server</source>
        <translation>Harborline-Server</translation>
    </message>
    <message>
        <source>SIM PIN Code</source>
        <translation>SIM-PIN-Code</translation>
    </message>
    <message>
        <source>APN</source>
        <translation>APN</translation>
    </message>
    <message>
        <source>Wi-Fi SSID</source>
        <translation>WLAN-SSID</translation>
    </message>
    <message>
        <source>Wi-Fi Key</source>
        <translation>WLAN-Schlüssel</translation>
    </message>
    <message>
        <source>User Name</source>
        <translation>Benutzername</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Appliance Setwright</source>
        <translation>Appliance Setwright</translation>
    </message>
</context>
<context>
    <name>Wan2SettingsPage</name>
    <message>
        <source>Enter WAN2 Parameters</source>
        <translation>WAN2-Parameter eingeben</translation>
    </message>
    <message>
        <source>WAN2 Settings</source>
        <translation>WAN2-Einstellungen</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Wi-Fi SSID:</source>
        <translation>WLAN-SSID:</translation>
    </message>
    <message>
        <source>Wi-Fi Key:</source>
        <translation>WLAN-Schlüssel:</translation>
    </message>
    <message>
        <source>SIM PIN Code:</source>
        <translation>SIM-PIN:</translation>
    </message>
    <message>
        <source>APN:</source>
        <translation>APN:</translation>
    </message>
</context>
<context>
    <name>WanSettingsPage</name>
    <message>
        <source>Enter WAN Parameters</source>
        <translation>WAN-Parameter eingeben</translation>
    </message>
    <message>
        <source>WAN Settings</source>
        <translation>WAN-Einstellungen</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP-Adresse:</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>Subnetzmaske:</translation>
    </message>
    <message>
        <source>Gateway:</source>
        <translation>Gateway:</translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>%1 Settings</source>
        <translation>Einstellungen von %1</translation>
    </message>
</context>
<context>
    <name>WizardPage</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
</TS>
