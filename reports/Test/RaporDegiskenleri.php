<?php
/*
[Rapor]
Baslik=Rapor Değişkenleri
DurumGoster=1
*/
// For report writers, not installed for users (copy it into Raporlar/Test/ of a test
// installation): the variables the program handed to this run, in the order the script sees them
// (a repeated name shows its later value). The connection's variables (db_host, db_name, db_user,
// db_pass, db_port) are left out: no report shows where or how it connects.
require __DIR__ . '/../RaporOrtak.inc';

$adlar = ['sonlandir', 'bar_durum', 'bar_max', 'bordro_alanlari', 'pbargoster', 'userid', 'tumgruplar', 'gruptip',
          'cpkartno', 'cpsicilno', 'genelhareket_fontsize', 'genelhareket_fonttip', 'sayfa_genislik',
          'elle_mudahale_goster', 'cihazlari_goster', 'gecgelme_erkencikma_goster', 'fazla_mesaileri_goster',
          'personel_gruptip', 'gec_erken_rengi', 'devamsiz_rengi', 'gelen', 'aylik', 'baslangic', 'bitis',
          'orderby'];
rv_ilerleme(50);
echo "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>Rapor Değişkenleri</title></head><body>\n";
echo "<h1>Rapor Değişkenleri</h1>\n";
echo "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr><th>Ad</th><th>Değer</th></tr></thead><tbody>\n";
foreach ($adlar as $ad) {
    if (!array_key_exists($ad, $_SERVER)) {
        continue;
    }
    echo '<tr><td>', rv_e($ad), '</td><td>', rv_e((string)$_SERVER[$ad]), "</td></tr>\n";
}
echo "</tbody></table>\n";
rv_ilerleme(100);
rv_sayfa_sonu();
