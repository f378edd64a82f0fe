/*
 * Holds one inline function whose text is a single SQL script of fourteen CREATE TABLE IF NOT
 * EXISTS statements, separated by semicolons, each ending with ENGINE=InnoDB. Running it creates
 * only the tables that are missing; a table that already exists keeps its columns and rows even if
 * they differ from the ones written here. personel indexes both KartNo and KartNo2, so a person
 * can be found by either card. transfertable keeps Tarih, Saat, CihazNo and GCDurum as char
 * columns, so a punch is stored as the text it was given (for example 2024/03/05 and 08:30), not
 * as a date or time.
 */
#pragma once
// The tables the log import reads and writes, with the columns named as the system names them.
// Used by the import tests and by `rvbench import` until the installation's initial database
// script takes their place.
#include <QString>

// Returns the same script on every call; nothing is run here, so the caller decides the connection
// and how the semicolon-separated statements are sent.
inline QString importTablolariSql()
{
    // The raw string with the SQL delimiter lets the quotes, parentheses and line breaks of the
    // script stand without escapes.
    return QStringLiteral(R"SQL(
CREATE TABLE IF NOT EXISTS personel (
  ID int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY,
  KartNo varchar(20) DEFAULT '', KartNo2 varchar(20), SicilNo varchar(20),
  Adi varchar(20), Soyadi varchar(20), HesapGrupKodu int(11),
  Kurum int(6), Departman int(6), Bolum int(6), AltBolum1 int(6), AltBolum2 int(6), AltBolum3 int(6),
  GirisTarihi date DEFAULT '2000-01-01', CikisTarihi date NULL,
  KEY KartNo (KartNo), KEY KartNo2 (KartNo2)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS hareketler (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY,
  PersonelID int(11) unsigned NOT NULL DEFAULT 0, Tarih date NOT NULL,
  GirisSaat time NULL, GirisCihazID int(11) DEFAULT NULL, GirisMudahale tinyint(4) DEFAULT 0,
  TarihCikis date DEFAULT '0000-00-00',
  CikisSaat time NULL, CikisCihazID int(11) DEFAULT NULL, CikisMudahale tinyint(4) DEFAULT 0,
  OncekiID int(11) DEFAULT 0, VardiyaID tinyint(4) DEFAULT 0, NedenKodu int(11) DEFAULT 0,
  GirisTipi tinyint(4) DEFAULT 0, CikisTipi tinyint(4) DEFAULT 0,
  KEY PersonelTarih (PersonelID, Tarih)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS personelizin (
  Id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY,
  PersonelId int(11) unsigned NOT NULL DEFAULT '0', Tarih date NOT NULL,
  Basla time NOT NULL DEFAULT '00:00:00', Bitis time NOT NULL DEFAULT '00:00:00',
  GunIciIzin tinyint(4) unsigned NOT NULL DEFAULT '0', TatilID int(11),
  Aciklama char(100) NOT NULL DEFAULT '', NedenIzin tinyint(4) DEFAULT '0',
  KEY PersonelTarih (PersonelId, Tarih)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS nedenkodlari (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY,
  NedenKodu int(11) NOT NULL DEFAULT 0, NedenAdi varchar(50), TatilId int(11), Tip tinyint(4) DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS tatiller (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, TatilAdi varchar(50)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS transfertable (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY,
  KartNo char(20), Tarih char(10), Saat char(10), CihazNo char(10), GCDurum char(5),
  NedenKodu char(20) DEFAULT '0', HataNo tinyint(4), OnayTipi tinyint(4) DEFAULT '0'
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS transfer_cihaz_filtre (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY,
  GrupTip tinyint(4) DEFAULT '0', GrupID int(11) DEFAULT NULL, CihazNo int(11) DEFAULT NULL,
  Aktar tinyint(4) DEFAULT '0'
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS puantajgruplari (
  ID int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, GrupAdi varchar(50)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS vardiyagruplari (
  ID int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, Aciklama varchar(50), TusKontrol tinyint(4) DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS gunluk_hesap (
  ID int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, VardiyaAdi varchar(50), TatilID int(11) DEFAULT 0,
  GirisSaati time, CikisSaati time, EnErkenGiris time, EnGecCikis time, VardiyaGun tinyint(4) DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS vardiyalar (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY,
  VardiyaID int(11), GunlukHesapID int(11), Basla time, Bitis time
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS planlar (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, GrupID int(11), Tarih date,
  Pazartesi int(11) DEFAULT 0, Sali int(11) DEFAULT 0, Carsamba int(11) DEFAULT 0, Persembe int(11) DEFAULT 0,
  Cuma int(11) DEFAULT 0, Cumartesi int(11) DEFAULT 0, Pazar int(11) DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS grupozelplanlari (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, GrupID int(11), Tarih date, VardiyaID int(11)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS personel_ozel_planlari (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, PersonelID int(11), Tarih date, VardiyaID int(11)
) ENGINE=InnoDB;
)SQL");
}
