-- The tables the timesheet calculation reads and writes, for tests and the benchmark on a
-- database without the installation's initial script. Column names as the system uses them.
CREATE TABLE IF NOT EXISTS personel (
  ID int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY,
  KartNo varchar(20) DEFAULT '', SicilNo varchar(20), Adi varchar(20), Soyadi varchar(20),
  HesapGrupKodu int(11), MaasGrubu int(6), GirisTarihi date DEFAULT '2000-01-01', CikisTarihi date NULL
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS puantajgruplari (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, GrupAdi varchar(30), GunlukSaat time DEFAULT '00:00:00',
  DevamsizlikID int(11) DEFAULT 0, CezaBordroID int(11) DEFAULT 0, CezaSuresi varchar(10) DEFAULT '00:00',
  GelismisAyarlar tinyint(4) DEFAULT 0, ElleDevamsizlikAyarla tinyint(4) DEFAULT 0,
  DevamsizlikSuresi time DEFAULT '00:00:00', DevamsizlikCarpani float DEFAULT 100, DevamsizlikUcreti tinyint(4) DEFAULT 1,
  CezaCarpani float DEFAULT 100, CezaUcreti tinyint(4) DEFAULT 1, ElleDonemlikSaatiAyarla tinyint(4) DEFAULT 0,
  DonemlikCalismaSaati varchar(10) DEFAULT '000:00'
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS bordroalanlari (
  id int(11) NOT NULL PRIMARY KEY, BordroAdi varchar(30), BordroTipi tinyint(4) DEFAULT 1
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS gunluk_hesap (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, VardiyaAdi varchar(30), HesapTipi tinyint(4) DEFAULT 0,
  TatilID int(11) DEFAULT 0, GirisSaati time, CikisSaati time, GecGelme time, ErkenCikma time, EnErkenGiris time,
  EnGecCikis time, DevamsizlikSaati time DEFAULT '00:00:00', VardiyaGun tinyint(4) DEFAULT 0,
  DevamsizlikSaatTipi tinyint(4) DEFAULT 0, TamGunDevamsizlikSaatTipi tinyint(4) DEFAULT 0,
  GecErkenHesaplama tinyint(4) DEFAULT 0, MolaOtele tinyint(4) DEFAULT 0, GirisYuvarlama varchar(11) DEFAULT '-1',
  CikisYuvarlama varchar(11) DEFAULT '-1'
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS gunluk_hesap_bordrolar (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, GunlukHesapID int(11), BordroID int(11), Basla time, Bitis time,
  Min time DEFAULT '00:00:00', Max time DEFAULT '00:00:00', Ekle time DEFAULT '00:00:00', Carpan float DEFAULT 100,
  Ucret tinyint(4) DEFAULT 1, KEY (GunlukHesapID)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS gunluk_mola (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, GunlukHesapId int(11), Aciklama varchar(30), Basla time, Bitis time
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS gunluk_ceza (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, GunlukHesapId int(11), HesapTipi tinyint(4), Basla time, Bitis time,
  CezaMiktari time DEFAULT '00:00:00', Carpan float DEFAULT 0, BordroId int(11), Ucret tinyint(4) DEFAULT 1
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS gunluk_ekhesap (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, GunlukHesapID int(11), SiraNo int(11), NeredenID int(11), NereyeID int(11)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS yuvarlama_saatler (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, YuvarlamaID int(11), Basla time, Bitis time, SonucSaat time
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS tatiller (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, TatilAdi varchar(30), BordroID int(11), TatilSuresi time DEFAULT '00:00:00',
  SureElleAyarla tinyint(4) DEFAULT 0, UcretTipi tinyint(4) DEFAULT 1, TatilHesapTipi tinyint(4) DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS vardiyagruplari (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, aciklama varchar(30), TusKontrol tinyint(4) DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS vardiyalar (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, VardiyaID int(11), GunlukHesapID int(11), Basla time, Bitis time
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS planlar (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, GrupID int(11), Tarih date, Pazartesi int(11) DEFAULT 0,
  Sali int(11) DEFAULT 0, Carsamba int(11) DEFAULT 0, Persembe int(11) DEFAULT 0, Cuma int(11) DEFAULT 0,
  Cumartesi int(11) DEFAULT 0, Pazar int(11) DEFAULT 0
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS grupozelplanlari (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, GrupID int(11), Tarih date, VardiyaID int(11)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS personel_ozel_planlari (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, PersonelID int(11), Tarih date, VardiyaID int(11), KEY (PersonelID, Tarih)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS hareketler (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, PersonelID int(11) unsigned NOT NULL DEFAULT 0,
  Tarih date NOT NULL, GirisSaat time NULL, CikisSaat time NULL, KEY (PersonelID, Tarih)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS personelizin (
  Id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, PersonelId int(11) unsigned NOT NULL DEFAULT 0,
  Tarih date NOT NULL, Basla time NOT NULL DEFAULT '00:00:00', Bitis time NOT NULL DEFAULT '00:00:00',
  GunIciIzin tinyint(4) unsigned NOT NULL DEFAULT 0, TatilID int(11), KEY (PersonelId, Tarih)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS personel_ucretleri (
  id int(11) unsigned NOT NULL AUTO_INCREMENT PRIMARY KEY, PersonelID int(11) unsigned NOT NULL DEFAULT 0, Tarih date NOT NULL,
  AylikUcreti float(15,5) NOT NULL DEFAULT 0, GunlukUcreti float(15,5) NOT NULL DEFAULT 0,
  SaatlikUcreti float(15,5) NOT NULL DEFAULT 0, DigerUcret1 float(15,5) NOT NULL DEFAULT 0,
  DigerUcret2 float(15,5) NOT NULL DEFAULT 0, DigerUcret3 float(15,5) NOT NULL DEFAULT 0,
  DigerUcret4 float(15,5) NOT NULL DEFAULT 0, DigerUcret5 float(15,5) NOT NULL DEFAULT 0, KEY (PersonelID)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS personelkesintiler (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, PersonelId int(11), Tarih date, BordroId int(11), Ucret decimal(15,2)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS personelekgelirler (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, PersonelId int(11), Tarih date, BordroId int(11), Ucret decimal(15,2)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS hesap_sonuclari (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, personel_id int(11), tarih date, giris time NULL, cikis time NULL,
  bordro_id int(11), dakika int(11), miktar decimal(20,6), aciklama varchar(100), satirno int(11), etkisiz_ucret int(11),
  KEY (personel_id, tarih)
) ENGINE=InnoDB;
CREATE TABLE IF NOT EXISTS yuvarlamalar (
  id int(11) NOT NULL AUTO_INCREMENT PRIMARY KEY, Adi varchar(30)
) ENGINE=InnoDB;
